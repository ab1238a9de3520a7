// Failed loads retry on fixed real-time timers without limit; a rewarded outcome is delivered at
// the end of the frame of the close, so a reward reported in that frame still counts.
#include "services/GoogleAds.h"

#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/DataManager.h"

// Runs a banner, an interstitial and a rewarded video through one network client, each in a cycle
// of loading, showing and loading again. Banner and interstitial are objects created here and
// dropped after a failure, while the rewarded video is the client's own object and is reused. A
// failed load starts a sequence that waits and asks again. Closing an interstitial or a video
// brings back the banner that was hidden for it and requests the next ad. Once ads are removed,
// the requests and ShowBanner return without doing anything.
GoogleAds::GoogleAds() : adUnitId(Engine::Current().services.adUnits.banner) {}

AdNetworkClient& GoogleAds::Client() const {
    return engine().services.ads.get();
}

void GoogleAds::Log(const std::string& line) const {
    engine().log.Write(line);
}

AdRequest GoogleAds::CreateAdRequest() {
    return AdRequest{};
}

// ---- banner ----

void GoogleAds::ShowBanner() {
    if (DataManager::isRemoveAds()) return;
    // An existing view is only made visible again, so its handlers are attached once and no second
    // load starts.
    if (bannerView) {
        bannerView->Show();
        return;
    }
    bannerView = Client().CreateBanner(adUnitId, AdSize::SmartBanner, AdPosition::Bottom);
    // Handlers go on before LoadAd, so no outcome of the load can be missed. They capture a bare
    // this, which relies on the singleton outliving the ad objects.
    bannerView->OnAdLoaded += [this] { HandleAdLoaded(); };
    bannerView->OnAdFailedToLoad += [this](const std::string& m) { HandleAdFailedToLoad(m); };
    bannerView->OnAdOpening += [this] { HandleAdOpened(); };
    bannerView->OnAdClosed += [this] { HandleAdClosed(); };
    bannerView->OnAdLeavingApplication += [this] { HandleAdLeftApplication(); };
    bannerView->LoadAd(CreateAdRequest());
}

// Keeps the view, so ShowBanner can bring it back without a load. After DestroyBanner it has to
// create and load a new one.
void GoogleAds::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void GoogleAds::DestroyBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView = nullptr;
}

// ---- interstitial ----

void GoogleAds::RequestInterstitialAds() {
    if (DataManager::isRemoveAds()) return;
    // Replaces the pointer without destroying what it held; the close handler and the retry
    // sequence destroy the old ad and clear the pointer before they come here.
    interstitial = Client().CreateInterstitial(engine().services.adUnits.interstitial);
    interstitial->OnAdLoaded += [this] { HandleInterstitialLoaded(); };
    interstitial->OnAdFailedToLoad +=
        [this](const std::string& m) { HandleInterstitialFailedToLoad(m); };
    interstitial->OnAdOpening += [this] { HandleInterstitialOpened(); };
    interstitial->OnAdClosed += [this] { HandleInterstitialClosed(); };
    interstitial->OnAdLeavingApplication += [this] { HandleInterstitialLeftApplication(); };
    interstitial->LoadAd(CreateAdRequest());
}

void GoogleAds::ShowInterstitialAds() {
    // Without a loaded ad nothing happens and the banner stays up. Otherwise the banner is hidden
    // until HandleInterstitialClosed shows it again.
    if (!interstitial || !interstitial->IsLoaded()) return;
    HideBanner();
    interstitial->Show();
}

bool GoogleAds::IsLoadInterstitialLoad() {
    return interstitial && interstitial->IsLoaded();
}

// ---- rewarded video ----

void GoogleAds::RequestRewardBasedVideo() {
    if (DataManager::isRemoveAds()) return;
    // The client hands out one lasting object, so the handlers are attached on the first request
    // only. A second set would start IEVideoRewardClose twice for one close and call the caller
    // back twice.
    if (!isRequestVideo) {
        rewardBasedVideo = &Client().RewardBasedVideo();
        rewardBasedVideo->OnAdLoaded += [this] { HandleRewardBasedVideoLoaded(); };
        rewardBasedVideo->OnAdFailedToLoad +=
            [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
        rewardBasedVideo->OnAdOpening += [this] { HandleRewardBasedVideoOpened(); };
        rewardBasedVideo->OnAdStarted += [this] { HandleRewardBasedVideoStarted(); };
        rewardBasedVideo->OnAdRewarded +=
            [this](const Reward& r) { HandleRewardBasedVideoRewarded(r); };
        rewardBasedVideo->OnAdClosed += [this] { HandleRewardBasedVideoClosed(); };
        rewardBasedVideo->OnAdLeavingApplication +=
            [this] { HandleRewardBasedVideoLeftApplication(); };
        isRequestVideo = true;
    }
    rewardBasedVideo->LoadAd(CreateAdRequest(), engine().services.adUnits.rewarded);
}

bool GoogleAds::isVideoRewardReady() {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void GoogleAds::ShowRewardBasedVideo(std::function<void(ShowResult)> callBack) {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        HideBanner();
        // Stored before Show, because the close of this video reports its outcome through it. When
        // no video is loaded, the caller gets Failed at once and an earlier stored callback is
        // left alone.
        callBackRewardVideo = std::move(callBack);
        rewardBasedVideo->Show();
        return;
    }
    Log("Reward based video ad is not ready yet");
    if (callBack) callBack(ShowResult::Failed);
}

// ---- handlers ----

void GoogleAds::HandleAdLoaded() {
    Log("HandleAdLoaded event received");
}

void GoogleAds::HandleAdFailedToLoad(const std::string& message) {
    Log("HandleFailedToReceiveAd event received with message: " + message);
    StartSequence(IERequestBanner());
}

void GoogleAds::HandleAdOpened() {
    Log("HandleAdOpened event received");
}
void GoogleAds::HandleAdClosed() {
    Log("HandleAdClosed event received");
}
void GoogleAds::HandleAdLeftApplication() {
    Log("HandleAdLeftApplication event received");
}

void GoogleAds::HandleInterstitialLoaded() {
    Log("HandleInterstitialLoaded event received");
}

void GoogleAds::HandleInterstitialFailedToLoad(const std::string& message) {
    Log("HandleInterstitialFailedToLoad event received with message: " + message);
    StartSequence(IERequestFullBanner());
}

void GoogleAds::HandleInterstitialOpened() {
    Log("HandleInterstitialOpened event received");
}

void GoogleAds::HandleInterstitialClosed() {
    Log("HandleInterstitialClosed event received");
    // The pointer is cleared before the new request: if ads have been removed meanwhile,
    // RequestInterstitialAds returns early, and IsLoadInterstitialLoad must then find no ad
    // instead of the closed one.
    if (interstitial) interstitial->Destroy();
    interstitial = nullptr;
    RequestInterstitialAds();
    ShowBanner();
}

void GoogleAds::HandleInterstitialLeftApplication() {
    Log("HandleInterstitialLeftApplication event received");
}

void GoogleAds::HandleRewardBasedVideoLoaded() {
    Log("HandleRewardBasedVideoLoaded event received");
}

void GoogleAds::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    StartSequence(IEReloadVideo());
}

void GoogleAds::HandleRewardBasedVideoOpened() {
    Log("HandleRewardBasedVideoOpened event received");
}

void GoogleAds::HandleRewardBasedVideoStarted() {
    Log("HandleRewardBasedVideoStarted event received");
}

void GoogleAds::HandleRewardBasedVideoRewarded(const Reward& reward) {
    std::ostringstream amount;
    // With the stream's default of 6 significant digits, a floating-point amount of 1234567 would
    // be logged as 1.23457e+06.
    amount.precision(15);
    amount << reward.amount;  // plain decimal, no trailing zeros
    Log("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " + reward.type);
    // Only noted here; IEVideoRewardClose turns it into Finished once the video has closed.
    isReceiveReward = true;
}

void GoogleAds::HandleRewardBasedVideoClosed() {
    Log("HandleRewardBasedVideoClosed event received");
    StartSequence(IEVideoRewardClose());
}

void GoogleAds::HandleRewardBasedVideoLeftApplication() {
    Log("HandleRewardBasedVideoLeftApplication event received");
}

// ---- sequences ----

Sequence GoogleAds::IERequestBanner() {
    // With the pointer null, ShowBanner creates and loads a new view after the wait instead of
    // showing the one that failed. If another call has made a banner during the 15 seconds, that
    // one is simply shown.
    if (bannerView) bannerView->Destroy();
    bannerView = nullptr;
    co_await WaitForRealSeconds(15);
    ShowBanner();
}

Sequence GoogleAds::IERequestFullBanner() {
    // The banner does not wait for the retry; only the new interstitial request comes after the 15
    // seconds.
    ShowBanner();
    if (interstitial) interstitial->Destroy();
    interstitial = nullptr;
    co_await WaitForRealSeconds(15);
    RequestInterstitialAds();
}

Sequence GoogleAds::IEReloadVideo() {
    // The handlers are already attached by now, so the repeated request comes down to another
    // LoadAd.
    co_await WaitForRealSeconds(5);
    RequestRewardBasedVideo();
}

Sequence GoogleAds::IEVideoRewardClose() {
    co_await WaitForEndOfFrame();
    // A close after a reward reports Finished, one without a reward Skipped. The flag is cleared
    // even when there is no callback, or the next video would count as rewarded although it was
    // closed early.
    if (isReceiveReward) {
        if (callBackRewardVideo) callBackRewardVideo(ShowResult::Finished);
        isReceiveReward = false;
    } else if (callBackRewardVideo) {
        callBackRewardVideo(ShowResult::Skipped);
    }
    ShowBanner();
    RequestRewardBasedVideo();
}
