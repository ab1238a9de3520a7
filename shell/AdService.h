// What the screen flow needs of the ad service. The app points `Locate` at the real service;
// until then a null service answers, which shows nothing and has no video ready.
#pragma once

#include <cstdint>
#include <functional>

// How a rewarded video ended.
enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

class AdService {
  public:
    virtual ~AdService() = default;
    virtual void ShowBanner() = 0;
    virtual void RequestInterstitialAds() = 0;
    virtual void ShowInterstitialAds() = 0;
    virtual void RequestRewardBasedVideo() = 0;
    virtual bool isVideoRewardReady() = 0;
    // Shows the rewarded video; `callBack` gets the outcome (Failed at once when none is ready).
    virtual void ShowRewardBasedVideo(std::function<void(ShowResult)> callBack) = 0;

    static AdService& Get() { return Locate ? *Locate() : Null(); }
    static inline AdService* (*Locate)() = nullptr;

  private:
    static AdService& Null();
};
