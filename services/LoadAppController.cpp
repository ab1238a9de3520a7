// Counts from the context's start time, which nothing moves, so the delay is from app start.
#include "services/LoadAppController.h"

#include "platform/Engine.h"
#include "shell/Context.h"

double LoadAppController::SecondsUntilDue() const {
    if (isLoadApp) return kNothingDue;
    return Context::timeStartGame + timeToShowAppPromotion - engine().preciseTime();
}

void LoadAppController::OnFrame() {
    if (isLoadApp || !(engine().time() - Context::timeStartGame > timeToShowAppPromotion)) return;
    isLoadApp = true;
    if (app) app->SetActive(true);
}
