// An ad service for the games' tests: a rewarded video is always ready, and one that is shown
// ends when the test ends it.
#pragma once

#include <functional>
#include <utility>

#include "shell/AdService.h"

struct FakeAdService : AdService {
    std::function<void(ShowResult)> shown;  // the outcome's callback of the video on screen

    void ShowBanner() override {}
    void RequestInterstitialAds() override {}
    void ShowInterstitialAds() override {}
    void RequestRewardBasedVideo() override {}
    bool isVideoRewardReady() override { return true; }
    void ShowRewardBasedVideo(std::function<void(ShowResult)> callBack) override {
        shown = std::move(callBack);
    }
    void EndVideo(ShowResult result) { std::exchange(shown, nullptr)(result); }

    // What AdService::Locate answers while a test uses this service.
    static inline FakeAdService* current = nullptr;
    static AdService* Locate() { return current; }
};
