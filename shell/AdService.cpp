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
    void ShowRewardBasedVideo(std::function<void(ShowResult)> callBack) override {
        // Runs before this call returns, so a continue offer ends the game at once; calling an
        // empty std::function would throw.
        if (callBack) callBack(ShowResult::Failed);
    }
};

}  // namespace

AdService& AdService::Null() {
    // Built on first use and kept until exit, so the returned reference outlives scenes.
    static NullAdService none;
    return none;
}
