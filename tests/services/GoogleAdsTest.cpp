// The ad service against a recording client, on the engine's virtual real time.
#include <gtest/gtest.h>

#include "services/GoogleAds.h"
#include "shell/DataManager.h"
#include "tests/support/FakeAdClient.h"
#include "tests/support/TestWorld.h"

namespace {

using Calls = std::vector<std::string>;
using Result = GoogleAds::ShowResult;

// The tests drive the ad service from both sides: they call its methods, then raise the client's
// events by hand where an ad network would. Take() hands over the recorded client calls and
// empties the record, so an expectation covers just what happened since the previous Take().
struct GoogleAdsTest : ::testing::Test {
    TestWorld world;
    FakeAdClient client;
    GoogleAds* ads = nullptr;
    std::vector<Result> results;

    GoogleAdsTest() {
        // The client and the unit ids are in place before the service is first asked for. The ids
        // come back in the recorded calls, as in "banner.create B", "interstitial.load" after
        // "interstitial.create I", and "video.load R".
        world.engine->services.ads = &client;
        world.engine->services.adUnits = {"B", "I", "R"};
        ads = GoogleAds::Instance();
    }
    void Frames(int n) { world.Frames(n); }
    std::function<void(Result)> Collect() {
        return [this](Result r) { results.push_back(r); };
    }
    std::vector<std::string> Log() { return world.log.TakeLines(); }
    // A request alone leaves the video unloaded, so the flag is set and the event raised by hand.
    // The final Take() drops the calls of the request, so the caller's next expectation starts at
    // the show.
    void LoadVideo() {
        ads->RequestRewardBasedVideo();
        client.video.loaded = true;
        client.video.OnAdLoaded();
        client.Take();
    }
};

TEST_F(GoogleAdsTest, BannerIsMadeOnceAndShownAgain) {
    ads->ShowBanner();
    ads->ShowBanner();
    // The second call reuses the banner of the first: one create and load, then a plain show.
    EXPECT_EQ(client.Take(), (Calls{"banner.create B", "banner.load", "banner.show"}));
    ads->DestroyBanner();
    ads->HideBanner();  // nothing to hide now
    ads->ShowBanner();
    // No "banner.hide" is recorded, because the banner was already destroyed. The next show has to
    // create it afresh.
    EXPECT_EQ(client.Take(), (Calls{"banner.destroy", "banner.create B", "banner.load"}));
}

TEST_F(GoogleAdsTest, FailedBannerIsRemovedAtOnceAndReturnsAfterFifteenSeconds) {
    ads->ShowBanner();
    client.Take();
    client.banners[0]->OnAdFailedToLoad("no network");
    EXPECT_EQ(Log(), (Calls{"HandleFailedToReceiveAd event received with message: no network"}));
    // No frame has run since the failure, so the destroy happens inside the event itself.
    EXPECT_EQ(client.Take(), (Calls{"banner.destroy"}));
    // 15 s at 60 frames a second are 900 frames: after 899 nothing has been asked for, and the
    // 900th makes the new banner.
    Frames(15 * 60 - 1);
    EXPECT_TRUE(client.Take().empty());
    Frames(1);
    EXPECT_EQ(client.Take(), (Calls{"banner.create B", "banner.load"}));
}

TEST_F(GoogleAdsTest, FailedInterstitialBringsTheBannerBackAndAsksAgainLater) {
    ads->ShowBanner();
    ads->RequestInterstitialAds();
    client.Take();
    client.interstitials[0]->OnAdFailedToLoad("no fill");
    // The banner is shown again before the failed interstitial is destroyed, and no new
    // interstitial is created until the wait is over.
    EXPECT_EQ(client.Take(), (Calls{"banner.show", "interstitial.destroy"}));
    Frames(15 * 60);
    EXPECT_EQ(client.Take(), (Calls{"interstitial.create I", "interstitial.load"}));
}

TEST_F(GoogleAdsTest, InterstitialHidesTheBannerAndIsReplacedWhenClosed) {
    ads->ShowBanner();
    ads->RequestInterstitialAds();
    ads->ShowInterstitialAds();  // not loaded yet: nothing happens
    client.Take();
    EXPECT_FALSE(ads->IsLoadInterstitialLoad());
    // Setting the flag is enough, with no load event raised: readiness is read from the client's
    // object at the moment of asking.
    client.interstitials[0]->loaded = true;
    EXPECT_TRUE(ads->IsLoadInterstitialLoad());
    ads->ShowInterstitialAds();
    EXPECT_EQ(client.Take(), (Calls{"banner.hide", "interstitial.show"}));
    client.interstitials[0]->OnAdClosed();
    // Closing first replaces the used interstitial with a fresh request and then brings back the
    // banner that the show had hidden.
    EXPECT_EQ(client.Take(), (Calls{"interstitial.destroy", "interstitial.create I",
                                    "interstitial.load", "banner.show"}));
}

TEST_F(GoogleAdsTest, ReplacedInterstitialShowsNothingUntilTheNewOneLoads) {
    ads->RequestInterstitialAds();
    // The flag belongs to the first object. After the second request the service looks at the new
    // one, which is not loaded, so no "interstitial.show" follows.
    client.interstitials[0]->loaded = true;
    ads->RequestInterstitialAds();
    ads->ShowInterstitialAds();
    EXPECT_EQ(client.Take(), (Calls{"interstitial.create I", "interstitial.load",
                                    "interstitial.create I", "interstitial.load"}));
}

TEST_F(GoogleAdsTest, VideoOutcomes) {
    // A reward may arrive on either side of the close. The outcome is settled in the next frame,
    // so both orders within one frame give Finished.
    struct Case {
        const char* name;
        bool rewardBeforeClose, rewardAfterCloseSameFrame;
        Result expected;
    } cases[] = {
        {"reward then close", true, false, Result::Finished},
        {"close then reward in the same frame", false, true, Result::Finished},
        {"close without reward", false, false, Result::Skipped},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        LoadVideo();
        ads->ShowRewardBasedVideo(Collect());
        EXPECT_EQ(client.Take(), (Calls{"video.show"}));
        // The amounts 2.5 and 10 differ so that the log lines of the two cases can be told apart
        // below.
        if (c.rewardBeforeClose) client.video.OnAdRewarded({"coins", 2.5});
        client.video.OnAdClosed();
        if (c.rewardAfterCloseSameFrame) client.video.OnAdRewarded({"coins", 10});
        EXPECT_TRUE(results.empty());  // never from inside a client event
        Frames(1);
        EXPECT_EQ(results, (std::vector<Result>{c.expected}));
        // This test made no banner, so bringing it back after the video means creating one. The
        // next video is requested straight afterwards.
        EXPECT_EQ(client.Take(), (Calls{"banner.create B", "banner.load", "video.load R"}));
        // Without this the next round would find a banner and its calls would differ from the
        // expected "banner.create B".
        ads->DestroyBanner();
        client.Take();
    }
    auto log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "HandleRewardBasedVideoRewarded event received for 2.5 coins"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "HandleRewardBasedVideoRewarded event received for 10 coins"),
              log.end());
}

TEST_F(GoogleAdsTest, ALateRewardCountsForTheNextVideo) {
    LoadVideo();
    ads->ShowRewardBasedVideo(Collect());
    client.video.OnAdClosed();
    Frames(1);
    // The first video has already reported Skipped. The reward stays noted in the service through
    // the next load and show, so the second video reports Finished although no reward arrives
    // while it plays.
    client.video.OnAdRewarded({"coins", 1});  // after the outcome was delivered
    LoadVideo();
    ads->ShowRewardBasedVideo(Collect());
    client.video.OnAdClosed();
    Frames(1);
    EXPECT_EQ(results, (std::vector<Result>{Result::Skipped, Result::Finished}));
}

TEST_F(GoogleAdsTest, NoVideoReportsFailedAtOnceAndLeavesTheBanner) {
    ads->ShowBanner();
    client.Take();
    EXPECT_FALSE(ads->isVideoRewardReady());
    ads->ShowRewardBasedVideo(Collect());
    // No frame is run here: with no video ready the callback is called within the show call,
    // unlike the outcome of a played video.
    EXPECT_EQ(results, (std::vector<Result>{Result::Failed}));
    EXPECT_TRUE(client.Take().empty());
    EXPECT_EQ(Log(), (Calls{"Reward based video ad is not ready yet"}));
}

TEST_F(GoogleAdsTest, VideoHandlersAreAttachedOnceAndFailuresRetryEveryFiveSeconds) {
    for (int i = 0; i < 3; ++i)
        ads->RequestRewardBasedVideo();
    // The client's video object is taken once and shared by the requests, while every request does
    // start a load.
    EXPECT_EQ(client.Take(), (Calls{"video.take", "video.load R", "video.load R", "video.load R"}));
    // Handlers added again by every request would make one close count three times.
    EXPECT_EQ(client.video.OnAdClosed.size(), 1u);
    EXPECT_EQ(client.video.OnAdRewarded.size(), 1u);
    client.video.OnAdFailedToLoad("timeout");
    // 5 s are 300 frames: 299 pass quietly and the 300th asks again.
    Frames(5 * 60 - 1);
    EXPECT_TRUE(client.Take().empty());
    Frames(1);
    EXPECT_EQ(client.Take(), (Calls{"video.load R"}));
}

TEST_F(GoogleAdsTest, RemoveAdsStopsEveryRequest) {
    ads->ShowBanner();  // a banner made before the setting stays
    client.Take();
    DataManager::isRemoveAds(true);
    ads->ShowBanner();
    ads->RequestInterstitialAds();
    ads->RequestRewardBasedVideo();
    // Even the existing banner gets no "banner.show" once the setting is on.
    EXPECT_TRUE(client.Take().empty());
    EXPECT_FALSE(ads->isVideoRewardReady());
    ads->ShowRewardBasedVideo(Collect());
    EXPECT_EQ(results, (std::vector<Result>{Result::Failed}));
}

}  // namespace
