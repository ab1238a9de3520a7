// The null ad service: nothing loads, nothing shows.
#include "shell/AdService.h"

namespace {

class NullAdService : public AdService {
  public:
    void ShowBanner() override {}
    void RequestInterstitialAds() override {}
    void ShowInterstitialAds() override {}
    void RequestRewardBasedVideo() override {}
    bool isVideoRewardReady() override { return false; }
};

}  // namespace

AdService& AdService::Null() {
    static NullAdService none;
    return none;
}
