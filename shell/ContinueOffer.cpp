// The screen flow is looked up at each call, as the games did: the scene may have changed since
// the video began.
#include "shell/ContinueOffer.h"

#include "platform/Engine.h"
#include "shell/Context.h"
#include "shell/SceneController.h"

void ContinueOffer::ContinueWithAds(Behaviour& game, std::function<void(ShowResult)> handleResult) {
    AdService::Get().ShowRewardBasedVideo(
        [self = Ref<Behaviour>(&game), handleResult = std::move(handleResult)](ShowResult result) {
            if (self) handleResult(result);
        });
}

void ContinueOffer::HandleResult(Engine& engine, ShowResult result,
                                 const std::function<void()>& grant) {
    SceneController* flow = engine.FindFirst<SceneController>();
    if (result != ShowResult::Finished) {
        if (flow) flow->EndGame();
        return;
    }
    Context::canContinue = false;
    grant();
    if (flow) flow->Resume();
}
