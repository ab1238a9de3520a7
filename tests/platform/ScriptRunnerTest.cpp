// The script driver: commands, errors naming the line, and the dump.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Log.h"
#include "platform/ScriptRunner.h"
#include "tests/support/TestWorld.h"

namespace {

// Loads a scene with one shown and one hidden button and drives it with script text. Dumps and log
// lines collect in out, messages in err.
struct DriverTest : ::testing::Test {
    TestWorld world;
    std::ostringstream out, err;
    int clicks = 0;
    std::string lastAds;
    // Members are built in declaration order, so world, out and err must stay above the driver
    // that is constructed from them. The callback stands in for the ad network: it keeps the last
    // setting as key=value and answers true for fill alone.
    ScriptRunner driver{*world.engine, out, err,
                        [this](const std::string& k, const std::string& v) {
                            lastAds = k + "=" + v;
                            return k == "fill";
                        }};
    DriverTest() {
        world.engine->RegisterScene("S", [this](Engine& e) {
            e.CreateObject("Main Camera").Add<Camera>();
            SceneObject& b = e.CreateObject("ButtonPlay");
            b.Add<Button>().AddListener([this] { ++clicks; });
            b.Add<UIText>().text = "Play";
            SceneObject& hidden = e.CreateObject("hidden");
            hidden.Add<Button>();
            hidden.Add<UIText>().text = "not shown";
            hidden.SetActive(false);
        });
        world.engine->LoadScene("S");
        // Applying the scene here puts its objects in place before the first script line without
        // spending a frame, which the expected time in the dump test relies on.
        world.engine->ApplyPendingScene();
    }
    int Run(const std::string& script) {
        std::istringstream in(script);
        return driver.Run(in);
    }
};

TEST_F(DriverTest, DumpShowsSceneTimeAndShownTexts) {
    ASSERT_EQ(Run("frames 3\nwait 0.1   # a comment\ndump\n"), 0);
    auto state = nlohmann::json::parse(out.str());
    EXPECT_EQ(state["scene"], "S");
    EXPECT_NEAR(state["time"].get<double>(), 9 / 60.0, 1e-6);  // 3 + ceil(6) frames
    // The inactive object has a text too, so this also proves that hidden texts are left out.
    EXPECT_EQ(state["texts"], (nlohmann::json{{"ButtonPlay", "Play"}}));
    for (auto key : {"panels", "currentPanel", "context", "prefs"})
        EXPECT_TRUE(state.contains(key));
}

TEST_F(DriverTest, ClicksApplyToTheNextFrameOnly) {
    // The second frame is there to catch a click that is applied again: the listener must have run
    // once, not twice.
    ASSERT_EQ(Run("click ButtonPlay\nframes 1\nframes 1\n"), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DriverTest, InputWithoutFramesDoesNothing) {
    // A click is held until a frame runs. Here the script ends first, with status 0 and the
    // listener untouched.
    ASSERT_EQ(Run("click ButtonPlay\n"), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(DriverTest, BadLinesStopWithStatusTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 1\nframes x\n", "line 2: frames needs"},
        {"dump\n\njump 3\n", "line 3: unknown command 'jump'"},
        {"click Nobody\n", "line 1: no object named 'Nobody'"},
        {"click hidden\nframes 1\n", "line 1: no shown button named 'hidden'"},
        {"press 10\n", "line 1: press needs X Y"},
        {"touch began x 1 2\n", "line 1: touch needs"},
        {"key escape\n", "line 1: unknown key"},
        {"key shift+tab\n", "line 1: unknown key"},
        {"key 12\n", "line 1: unknown key"},
        {"key Enter\n", "line 1: unknown key"},
        {"scene Nowhere\n", "line 1: unknown scene 'Nowhere'"},
        {"ads volume 3\n", "line 1: ads needs"},
        {"dump now\n", "line 1: unexpected words"},
        // Numbers out of range, checked before any conversion: the first two ran for ever
        // or overflowed a cast, the rest overflowed casts.
        {"frames 1e18\n", "line 1: frames needs"},
        {"frames 1\nframes 1e19\n", "line 2: frames needs"},
        {"frames 5184001\n", "line 1: frames needs"},
        {"wait 1e300\n", "line 1: wait needs"},
        {"wait 86400.5\n", "line 1: wait needs"},
        {"wait nan\n", "line 1: wait needs"},
        {"press 1e300 5\n", "line 1: press needs"},
        {"move 5 -100001\n", "line 1: move needs"},
        {"release inf 5\n", "line 1: release needs"},
        {"touch began 1e300 1 2\n", "line 1: touch needs"},
        {"touch began -1 1 2\n", "line 1: touch needs"},
        {"touch began 1.5 1 2\n", "line 1: touch needs"},
        {"touch moved 1 2 1e300\n", "line 1: touch needs"},
    };
    for (auto& c : cases) {
        // Each case gets its own engine and streams, so the error text searched below can only
        // come from that case's script.
        TestWorld fresh;
        std::ostringstream o, e;
        fresh.engine->RegisterScene("S", [](Engine& eng) {
            eng.CreateObject("hidden").Add<Button>();
            // The object exists but is inactive, which tells "no shown button" apart from "no
            // object named".
            eng.FindObject("hidden")->SetActive(false);
        });
        fresh.engine->LoadScene("S");
        fresh.engine->ApplyPendingScene();
        ScriptRunner d(*fresh.engine, o, e, [](auto&, auto&) { return false; });
        std::istringstream in(c.script);
        EXPECT_EQ(d.Run(in), 2) << c.script;
        EXPECT_NE(e.str().find(c.message), std::string::npos) << e.str();
    }
}

TEST_F(DriverTest, LogPrintsLinesSinceTheLastLog) {
    world.engine->log.Write("first");
    // The first log takes the waiting lines, so the second must print nothing.
    ASSERT_EQ(Run("log\nlog\n"), 0);
    EXPECT_EQ(out.str(), "log: first\n");
}

TEST_F(DriverTest, InputAtTheEdgesOfTheRangesIsTaken) {
    // Coordinates may reach 100000 either way and may have fractions, while the first number of a
    // touch must be whole. Zero frames and a zero wait are valid too.
    ASSERT_EQ(Run("press -100000 100000\ntouch began 1000 0.5 1\nframes 0\nwait 0\n"), 0)
        << err.str();
}

TEST(ScriptKeys, EveryKeyNameOfTheKeyboardAndGamepadParses) {
    // Names must match exactly: "Enter", "shift+tab" and "12" are refused in the table of bad
    // lines above.
    for (const char* name : {"back", "left", "right", "up", "down", "tab", "shift-tab", "enter",
                             "space", "pause", "a", "z", "0", "1", "9"}) {
        ScriptCommand c;
        std::string error;
        ASSERT_TRUE(ParseScriptLine(std::string("key ") + name, c, error)) << name << ": " << error;
        EXPECT_EQ(c.kind, ScriptCommand::Kind::Key);
        EXPECT_EQ(c.name, name);
    }
}

TEST_F(DriverTest, LogSaysHowManyLinesTheRingDropped) {
    for (size_t i = 0; i < Log::kMaxLines + 5; ++i)
        world.engine->log.Write("line " + std::to_string(i));
    ASSERT_EQ(Run("log\n"), 0);
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first, "log: (5 earlier lines dropped)");
    EXPECT_EQ(second, "log: line 5");
}

TEST_F(DriverTest, AdsSettingsReachTheNetwork) {
    // The driver splits the setting into key and value, and the fixture's callback joins them
    // again.
    ASSERT_EQ(Run("ads fill 0\n"), 0);
    EXPECT_EQ(lastAds, "fill=0");
}

}  // namespace

namespace {

TEST_F(DriverTest, FrameHookRunsAfterEveryFrame) {
    int frames = 0;
    driver.SetFrameHook([&] { ++frames; });
    // The wait of 0.05 seconds is 3 frames at 60 a second, so the hook runs 3 + 3 = 6 times; the
    // dump adds none.
    ASSERT_EQ(Run("frames 3\nwait 0.05\ndump\n"), 0);
    EXPECT_EQ(frames, 6);
    // The clock is a fixed start plus the given seconds in milliseconds: 1.5 becomes 1500.
    EXPECT_EQ(ScriptRunner::WallClockAt(1.5),
              ScriptRunner::kWallClockStartMs + 1500);  // replays see the same wall clock
}

}  // namespace
