// The ad service: keeps a banner, a full-screen ad and a rewarded video going for the whole app.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/AdNetworkClient.h"
#include "shell/AdService.h"
#include "shell/PersistentSingleton.h"

// Serves the AdService interface from a single instance and holds the state of all three kinds of
// ad. Public calls request and show ads; the private handlers, attached to the ad objects, log
// their events and, after a failure or a close, set off the next load. Handlers and sequences work
// together only through the fields below.
class GoogleAds : public PersistentSingleton<GoogleAds>, public AdService {
  public:
    using ShowResult = ::ShowResult;

    GoogleAds();

    void ShowBanner() override;
    void HideBanner();
    void DestroyBanner();
    AdRequest CreateAdRequest();
    void RequestInterstitialAds() override;
    void ShowInterstitialAds() override;
    bool IsLoadInterstitialLoad();
    void RequestRewardBasedVideo() override;
    bool isVideoRewardReady() override;
    void ShowRewardBasedVideo(std::function<void(ShowResult)> callBack) override;

  private:
    AdNetworkClient& Client() const;
    void Log(const std::string& line) const;

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    Sequence IERequestBanner();
    Sequence IERequestFullBanner();
    Sequence IEReloadVideo();
    Sequence IEVideoRewardClose();

    // Null until the first banner is created and again while a failed load waits for its retry.
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    // Not owned: it points to the client's object and stays null until a request passes the
    // removed-ads check.
    RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::string adUnitId;
    // True once the handlers are attached to rewardBasedVideo.
    bool isRequestVideo = false;
    // Stays set after use, until the next video shown replaces it.
    std::function<void(ShowResult)> callBackRewardVideo;
    // Set by a reward, then read and cleared at the end of the closing frame.
    bool isReceiveReward = false;
};
