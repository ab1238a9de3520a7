// The URL opener's scheme rule, the reminder record and the built-in ad network's life cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Drawables.h"
#include "platform/desktop/BuiltInAdNetwork.h"
#include "platform/desktop/ReminderScheduler.h"
#include "platform/desktop/SystemUrlOpener.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Watch.h"

namespace {

// Checks which addresses the opener accepts, what the reminder scheduler writes and runs, and how
// the built-in ads load, show and close. The timer tests point the environment at a temporary
// session and pass in a runner that records command lines instead of executing them. The ad tests
// move a TestWorld on frame by frame, inject clicks by object name, and compare the network's
// state texts and the events its handlers collected.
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
    // The scheme matches whatever its case, as HTTP shows, but a good scheme is not enough: the
    // https address with a line break in it is refused. A text like -h could be read as an option
    // if it reached a command line.
    for (auto& c : cases)
        EXPECT_EQ(SystemUrlOpener::IsAllowed(c.url), c.allowed) << c.url;

    Log log;
    log.SetEcho(false);
    SystemUrlOpener opener(log, false);
    // The query must not reach the log: the expected line ends at /page, without the token.
    opener.Open("https://example.com/page?token=secret");
    opener.Open("file:///etc/passwd");
    EXPECT_EQ(
        log.TakeLines(),
        (std::vector<std::string>{
            "Opening https://example.com/page",
            "Refused to open file:///etc/passwd: only http, https and market addresses open"}));
}

TEST(ReminderScheduler, CancelRemovesTheRecordAndScheduleWritesANewOne) {
    TestWorld world;
    // The engine's clock is in milliseconds and the record's due time in seconds:
    // 1,000,000,000,000 ms are 1,000,000,000 s, and a delay of 86,400 s makes the reminder due at
    // 1,000,086,400.
    world.engine->SetWallClock(1'000'000'000'000);
    ReminderScheduler scheduler(*world.engine, world.dir.path, false);
    LocalNotification n;
    n.identifier = 1;
    n.delaySeconds = 86400;
    n.title = "2048";
    scheduler.Schedule(n);
    auto file = world.dir.path / "reminder-1.json";
    // Has to stop the test on failure, since parsing a file that isn't there would throw on the
    // next line.
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(file))["due"], 1'000'000'000 + 86400);
    scheduler.Cancel(1);
    EXPECT_FALSE(std::filesystem::exists(file));
    scheduler.Cancel(1);  // nothing pending: nothing happens
}

// A session with a user timer service: the programs the scheduler looks for are stand-in
// files, and the runner only records what it is given.
struct UserTimerTest : ::testing::Test {
    TestWorld world;
    TempDir session;
    std::vector<std::pair<std::string, std::string>> savedEnvironment;
    // Guards open and ran, which the runner uses while the test thread may be in Open(). The order
    // test reads ran without it, but only after the scheduler has been destroyed.
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::vector<std::string> ran;

    UserTimerTest() {
        namespace fs = std::filesystem;
        fs::create_directories(session.path / "runtime" / "systemd");
        fs::create_directories(session.path / "bin");
        // The temporaries create empty files and close them at once; that the names exist is
        // enough, as nothing here executes them.
        std::ofstream(session.path / "bin" / "systemctl");
        std::ofstream(session.path / "bin" / "notify-send");
        Set("XDG_RUNTIME_DIR", (session.path / "runtime").string());
        Set("XDG_CONFIG_HOME", (session.path / "config").string());
        Set("PATH", (session.path / "bin").string());
        world.engine->services.packageId = "com.example.duo";
    }
    // The environment belongs to the whole process, so without this later tests would look for
    // programs and settings in this test's session.
    ~UserTimerTest() override {
        for (auto& [name, value] : savedEnvironment)
            setenv(name.c_str(), value.c_str(), 1);
    }
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        // Copies the old value before setenv, which may invalidate the pointer that getenv
        // returned.
        savedEnvironment.emplace_back(name, old ? old : "");
        setenv(name, value.c_str(), 1);
    }
    // Holds every command until Open(), so the later calls are all made while the first is
    // still running, as on a loaded machine.
    ReminderScheduler::CommandRunner Runner() {
        return [this](const std::vector<std::string>& command) {
            std::unique_lock lock(mutex);
            // The predicate makes this right in both orders: a command that comes after Open()
            // passes straight through, and a spurious wakeup goes back to waiting.
            opened.wait(lock, [this] { return open; });
            std::string line;
            for (auto& word : command)
                line += (line.empty() ? "" : " ") + word;
            ran.push_back(line);
        };
    }
    // Opens for good: nothing sets open back to false, so one call covers all later commands of
    // the test.
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
    static LocalNotification Reminder() {
        LocalNotification n;
        n.identifier = 1;
        n.delaySeconds = 86400;
        n.title = "2048";
        n.message = "Come back and continue your game";
        n.largeIcon = "app_icon";
        return n;
    }
};

TEST_F(UserTimerTest, CancelAndScheduleReachTheTimerServiceInTheOrderCalled) {
    constexpr int kStarts = 20;
    {
        ReminderScheduler scheduler(*world.engine, world.dir.path, true, Runner());
        for (int i = 0; i < kStarts; ++i) {
            scheduler.Cancel(1);
            scheduler.Schedule(Reminder());
        }
        // Must come before the scope ends. The scheduler still runs its queue on the way out, and
        // the runner would hold that queue forever while closed.
        Open();
    }  // what is queued still runs
    std::vector<std::string> expected;
    // Each round of Cancel and Schedule gives these three commands, so 20 rounds make 60 lines.
    // The order matters because a disable that overtook the last enable would leave the reminder
    // off although it was scheduled last.
    for (int i = 0; i < kStarts; ++i)
        expected.insert(expected.end(),
                        {"systemctl --user disable --now puzzleduo-reminder-1.timer",
                         "systemctl --user daemon-reload",
                         "systemctl --user enable --now puzzleduo-reminder-1.timer"});
    EXPECT_EQ(ran, expected);
}

TEST_F(UserTimerTest, NotificationCarriesTheInstalledIcon) {
    struct Case {
        const char* packageId;
        const char* iconWord;  // as the unit's command line holds it
    } cases[] = {
        {"com.example.duo", R"("--icon=com.example.duo")"},
        // The timer service would expand these; the identifier comes from a settings file.
        {"a$HOME%h\"b\\", R"("--icon=a$$HOME%%h\"b\\")"},
    };
    // Only the written unit matters here, so commands may run at once; a closed runner would block
    // them.
    Open();
    for (auto& c : cases) {
        SCOPED_TRACE(c.packageId);
        world.engine->services.packageId = c.packageId;
        ReminderScheduler scheduler(*world.engine, world.dir.path, true, Runner());
        scheduler.Schedule(Reminder());
        // Read as soon as Schedule returns, so the unit has to be written within that call and not
        // by a queued command.
        std::ifstream in(session.path / "config" / "systemd" / "user" /
                         "puzzleduo-reminder-1.service");
        std::string unit{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(unit.find(std::string("ExecStart=notify-send --app-name=\"Puzzle Duo\" ") +
                            c.iconWord + " \"2048\" \"Come back and continue your game\"\n"),
                  std::string::npos)
            << unit;
    }
}

struct NetworkTest : ::testing::Test {
    TestWorld world;
    // Stays declared after world, whose engine it is built with. The tests see the 1 as a load of
    // one second and the 5 as a reward countdown of five.
    BuiltInAdNetwork network{*world.engine, {true, 1, 5}, [] {
                                 return BuiltInAdNetwork::Promotion{"Try it", "It", "Other"};
                             }};
    std::vector<std::string> events;
};

TEST_F(NetworkTest, FailedLoadsCostNoMemoryOverTime) {
    network.Configure("fill", "0");
    auto& video = network.RewardBasedVideo();
    // Subscribed once, on the video object that all rounds share, so 1000 failed loads must give
    // exactly 1000 events.
    video.OnAdFailedToLoad += [&](const std::string& m) { events.push_back(m); };
    for (int i = 0; i < 1000; ++i) {
        auto ad = network.CreateInterstitial("I");
        ad->LoadAd({});
        video.LoadAd({}, "R");
        // One frame more than the 60 that a load of one second takes, so both loads have ended
        // before Destroy.
        world.Frames(61);
        ad->Destroy();
    }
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
    // Five seconds are 300 frames: after 299 there must be no reward yet, and the next one brings
    // it.
    world.Frames(299);
    EXPECT_TRUE(events.empty());
    world.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded continue"}));
    world.input.clicks = {"AdClose"};
    world.Frames(2);
    // Closing adds its own event and must not give the reward a second time.
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded continue", "closed"}));
    EXPECT_EQ(network.RewardedState(), "none");
}

// Where frames run only when something is due, the load ends on time and the countdown shows
// every second of the video.
TEST_F(NetworkTest, LoadAndCountdownKeepTheirTimeWhereFramesRunOnlyWhenDue) {
    auto& video = network.RewardBasedVideo();
    auto& watch = world.engine->CreateObject("watch").Add<Watch>();
    // Found once and read again for every sample, so the object has to exist from the network's
    // construction on, before any video is loaded.
    UIText* countdown = world.engine->FindObject("AdCountdown")->Get<UIText>();
    watch.watch = [&] { return network.RewardedState() + " " + countdown->text; };
    video.LoadAd({}, "R");
    world.FramesWhenDue(2);
    video.Show();
    world.FramesWhenDue(10);
    // Times are rounded to whole milliseconds so that they compare exactly: the first frame, at
    // 1/60 s, becomes 17. The video is shown at 2000 ms, so its first frame falls on 2017, the
    // countdown steps on 3000 to 6000, and the reward on 7000, five seconds after the show.
    std::vector<std::pair<long, std::string>> seen;  // at ms of game time
    for (auto& [time, what] : watch.seen)
        seen.emplace_back(std::lround(time * 1000), what);
    // Its first frame, and the one after the show, run at once; the rest at their time.
    EXPECT_EQ(seen, (decltype(seen){{17, "loading "},
                                    {1000, "loaded "},
                                    {2017, "shown Reward in 5"},
                                    {3000, "shown Reward in 4"},
                                    {4000, "shown Reward in 3"},
                                    {5000, "shown Reward in 2"},
                                    {6000, "shown Reward in 1"},
                                    {7000, "shown Reward earned!\nClose to continue your game"}}));
    // After the reward nothing is timed any more. A countdown that still asked for frames would
    // keep a program awake that runs them only when due.
    EXPECT_EQ(world.engine->SecondsUntilNextChange(), Behaviour::kNothingDue);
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
    // Runs well past the 300 frames of the countdown, so a reward left pending by the early close
    // would show up in events.
    world.Frames(400);
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

TEST_F(NetworkTest, AClickOnTheBannerOpensTheOtherGame) {
    // Registered under the third text of the fixture's Promotion, which is the scene a click on
    // the banner goes to.
    world.engine->RegisterScene("Other", [](Engine& e) { e.CreateObject("OtherRoot"); });
    auto banner = network.CreateBanner("B", AdSize::SmartBanner, AdPosition::Bottom);
    banner->OnAdOpening += [&] { events.push_back("opened"); };
    // Not shown yet: a click on the place of the banner does nothing.
    world.input.clicks = {"AdBanner"};
    world.Frames(1);
    banner->LoadAd({});
    world.Frames(61);
    // Stops here if the banner isn't up, since the click below would then prove nothing.
    ASSERT_EQ(network.BannerState(), "shown");
    EXPECT_TRUE(events.empty());
    world.input.clicks = {"AdBanner"};
    world.Frames(2);
    EXPECT_EQ(world.engine->sceneName(), "Other");
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
}

}  // namespace
