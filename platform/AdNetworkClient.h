// The ad network as the ad service sees it: a banner, interstitials and one shared rewarded
// video, each with its events. Events always arrive on the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/Event.h"

// A load request; this app sends none of the options a network may offer.
struct AdRequest {};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

struct Reward {
    std::string type;
    double amount = 0;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

class RewardBasedVideoAd {
  public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdStarted;
    Event<const Reward&> OnAdRewarded;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

// Ads are shared with the client, which keeps one alive while its load or display is under way,
// so a replaced ad still reports its events.
class AdNetworkClient {
  public:
    virtual ~AdNetworkClient() = default;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};
