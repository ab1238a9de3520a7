// Init runs at start-up and again whenever a game asks; each run repeats the two ad requests.
#include "shell/Context.h"

#include "platform/Controls.h"
#include "platform/Engine.h"
#include "shell/AdService.h"
#include "shell/DataManager.h"

void Context::Init() {
    isInit = true;
    AdService::Get().RequestInterstitialAds();
    AdService::Get().RequestRewardBasedVideo();
    canContinue = DataManager::CanContinue();
    getScreenSize();
}

void Context::getScreenSize() {
    Engine& engine = Engine::Current();
    Camera* camera = engine.mainCamera();
    if (!camera) return;
    screenH = 2 * camera->orthographicSize;
    screenW = (screenH * static_cast<float>(engine.screenWidth())) /
              static_cast<float>(engine.screenHeight());
}
