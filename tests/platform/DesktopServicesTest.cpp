// The URL opener's scheme rule, the reminder record and the built-in ad network's life cycle.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/BuiltInAdNetwork.h"
#include "platform/desktop/ReminderScheduler.h"
#include "platform/desktop/SystemUrlOpener.h"
#include "tests/support/TestWorld.h"

namespace {

// Tests three desktop services without opening a browser or waiting in real time. The opener is
// judged by its address check and its log lines, the reminder by the file it leaves in the data
// folder, and the ad network by its events and state names as the test world steps through frames.
// The ad tests depend on frame counts: a load takes 60 frames and the rewarded video counts down
// for 300.
TEST(SystemUrlOpener, OpensOnlyWebAndStoreAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.com/a?b=c", true},
        {"HTTP://example.com", true},
        {"market://details?id=x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"", false},
        {"https://ok.example/\nrm", false},
        {"mailto:a@b.c", false},
        {"ftp://host/x", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(SystemUrlOpener::IsAllowed(c.url), c.allowed) << c.url;

    Log log;
    log.SetEcho(false);
    SystemUrlOpener opener(log, false);
    opener.Open("https://example.com/page?token=secret");
    opener.Open("file:///etc/passwd");
    // The log line of an opened address stops before the question mark, so the query does not
    // reach the log. A refused address is logged with the reason.
    EXPECT_EQ(
        log.TakeLines(),
        (std::vector<std::string>{
            "Opening https://example.com/page",
            "Refused to open file:///etc/passwd: only http, https and market addresses open"}));
}

TEST(ReminderScheduler, CancelRemovesTheRecordAndScheduleWritesANewOne) {
    TestWorld world;
    world.engine->SetWallClock(1'000'000'000'000);
    ReminderScheduler scheduler(*world.engine, world.dir.path, false);
    LocalNotification n;
    n.identifier = 1;
    n.delaySeconds = 86400;
    n.title = "2048";
    scheduler.Schedule(n);
    auto file = world.dir.path / "reminder-1.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The wall clock is set in milliseconds and the due time is stored in seconds:
    // 1,000,000,000,000 / 1000 + 86,400 = 1,000,086,400.
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(file))["due"], 1'000'000'000 + 86400);
    scheduler.Cancel(1);
    EXPECT_FALSE(std::filesystem::exists(file));
    scheduler.Cancel(1);  // nothing pending: nothing happens
}

// Gives each test a fresh world and network. The world is declared first because the network is
// built on its engine and must be destroyed before it.
struct NetworkTest : ::testing::Test {
    TestWorld world;
    BuiltInAdNetwork network{*world.engine, {true, 1, 5}, [] { return std::string("Try it"); }};
    std::vector<std::string> events;
};

TEST_F(NetworkTest, FailedLoadsCostNoMemoryOverTime) {
    // A fill of 0 makes every load fail.
    network.Configure("fill", "0");
    auto& video = network.RewardBasedVideo();
    video.OnAdFailedToLoad += [&](const std::string& m) { events.push_back(m); };
    for (int i = 0; i < 1000; ++i) {
        auto ad = network.CreateInterstitial("I");
        ad->LoadAd({});
        video.LoadAd({}, "R");
        // One frame more than a load takes, so each round's failure has been reported before the
        // next round begins.
        world.Frames(61);
        ad->Destroy();
    }
    // One event per round shows that no failure is lost or reported twice, and the state "none"
    // shows that no interstitial is left after the last Destroy.
    EXPECT_EQ(events.size(), 1000u);
    EXPECT_EQ(events.back(), "No fill");
    EXPECT_EQ(network.InterstitialState(), "none");
}

TEST_F(NetworkTest, RewardedVideoRewardsAfterItsCountdownAndClosesOnAdClose) {
    auto& video = network.RewardBasedVideo();
    video.OnAdRewarded += [&](const Reward& r) { events.push_back("rewarded " + r.type); };
    video.OnAdClosed += [&] { events.push_back("closed"); };
    video.LoadAd({}, "R");
    EXPECT_EQ(network.RewardedState(), "loading");
    world.Frames(60);
    EXPECT_TRUE(video.IsLoaded());
    video.Show();
    EXPECT_EQ(network.RewardedState(), "shown");
    // The reward is due on frame 300 exactly: after 299 frames there is still no event, and one
    // more brings it. Closing is a separate step that needs the click.
    world.Frames(299);
    EXPECT_TRUE(events.empty());
    world.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded continue"}));
    world.input.clicks = {"AdClose"};
    world.Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded continue", "closed"}));
    EXPECT_EQ(network.RewardedState(), "none");
}

TEST_F(NetworkTest, ClosingTheVideoEarlyIsASkip) {
    auto& video = network.RewardBasedVideo();
    video.OnAdRewarded += [&](const Reward&) { events.push_back("rewarded"); };
    video.OnAdClosed += [&] { events.push_back("closed"); };
    video.LoadAd({}, "R");
    world.Frames(60);
    video.Show();
    world.Frames(60);
    world.input.clicks = {"AdClose"};
    // The 60 frames already shown plus these 400 go well past the countdown of 300, so a reward
    // still pending after the early close would show up here.
    world.Frames(400);
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

}  // namespace
