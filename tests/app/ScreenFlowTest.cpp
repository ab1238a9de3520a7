// The screen table of the shell, row by row, on the real scenes with the built-in ad network.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/Controls.h"
#include "shell/SceneController.h"
#include "tests/app/AppHarness.h"

namespace {

using Panels = std::set<std::string>;

// Drives the shell's screens from start-up through play, pause, a lost game and home again, and
// checks what a player would see. A test seeds the preferences through the callback it gives
// AppHarness, feeds script lines to Run, then compares the JSON from Dump with what it expects.
// Losing has no script line, so the tests call GameOver on the live SceneController instead.
// Context::canContinue is state shared by the app and the tests, which read it and in one place
// set it directly.
Panels Shown(const nlohmann::json& state) {
    Panels shown;
    // The state is const, and operator[] on a const json does not add a missing key, so the dump
    // must hold a "panels" object. Its values must be booleans, or get<bool> throws.
    for (auto& [name, on] : state["panels"].items())
        if (on.get<bool>()) shown.insert(name);
    return shown;
}

// With the flag stored as 1, Play opens the game directly; without it the first Play stops at
// panelDemo, and the rows that start from a running game would never get there.
void SeenDemo(PreferenceStore& p) {
    p.SetInt("SHOWDEMO", 1);
}

// Steps that stand for a game being lost: the flow's hand-over, as the games call it.
const char* kLose = "@gameover";

// One path through the screens. The steps run in order on a fresh app, and only the state after
// the last one is checked, so a wrong screen halfway shows up only if it changes the end.
struct Row {
    const char* name;
    bool demoSeen;
    std::vector<std::string> steps;  // script lines, or kLose
    Panels shown;
    // Separate from the shown panels: the menu at start-up is visible while this is null, but
    // after Home it is panelMainMenu. That is why Back pauses over the first menu yet closes the
    // one reached from the game.
    const char* current;  // null for none
};

const Panels kPlaying{"panelBoard", "panelIngame"};

class ScreenTable : public ::testing::TestWithParam<Row> {};

// Plays a row's steps and compares the end state. The app is built inside the test, so panels, ads
// and preferences of one row do not reach the next.
TEST_P(ScreenTable, Row) {
    const Row& row = GetParam();
    AppHarness app("TetrisGame", row.demoSeen ? SeenDemo : nullptr);
    for (auto& step : row.steps) {
        // Compares the text, not the pointer, since step is a std::string; the marker must
        // therefore never equal a real script line.
        if (step == kLose)
            app.engine().FindFirst<SceneController>()->GameOver();
        else
            app.Run(step);
    }
    auto state = app.Dump();
    // Whole sets are compared, so a panel left open by mistake fails the row just as a missing one
    // does.
    EXPECT_EQ(Shown(state), row.shown);
    if (row.current)
        EXPECT_EQ(state["currentPanel"], row.current);
    else
        EXPECT_TRUE(state["currentPanel"].is_null());
}

// The frame after the click lets the app act on it before the next step or the dump.
const std::string kPlay = "click ButtonPlay\nframes 1";
const std::string kReady = "wait 1.1";  // the first ads have loaded

// Rows that start with "ads fill 0" set it before any frame has run, so no video is ready and a
// loss goes straight to panelEndGame. With a video ready the same loss stops at panelContinue,
// which is why those rows need kReady before kLose.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenTable,
    ::testing::Values(
        Row{"StartOnTheMenu", false, {"frames 1"}, {"panelMainMenu", "scoreMainMenu"}, nullptr},
        Row{"FirstPlayShowsHowToPlay", false, {"frames 1", kPlay}, {"panelDemo"}, nullptr},
        Row{"CompleteOpensTheGame",
            false,
            {"frames 1", kPlay, "click ButtonDemoOk\nframes 1"},
            kPlaying,
            nullptr},
        Row{"LaterPlayOpensTheGame", true, {"frames 1", kPlay}, kPlaying, nullptr},
        Row{"PauseButton",
            true,
            {kPlay, "click ButtonPause\nframes 1"},
            {"panelBoard", "panelIngame", "panelPause"},
            "panelPause"},
        Row{"BackKeyPauses",
            true,
            {kPlay, "key back\nframes 1"},
            {"panelBoard", "panelIngame", "panelPause"},
            "panelPause"},
        Row{"ResumeButton",
            true,
            {kPlay, "key back\nframes 1", "click ButtonResume\nframes 1"},
            kPlaying,
            nullptr},
        Row{"BackKeyResumes",
            true,
            {kPlay, "key back\nframes 1", "key back\nframes 1"},
            kPlaying,
            nullptr},
        Row{"LostWithVideoReadyOffersContinue",
            true,
            {kPlay, kReady, kLose},
            {"panelBoard", "panelIngame", "panelContinue"},
            "panelContinue"},
        Row{"LostWithoutVideoEnds",
            true,
            {"ads fill 0", kPlay, kReady, kLose},
            {"panelBoard", "panelIngame", "panelEndGame"},
            "panelEndGame"},
        Row{"DeclineEnds",
            true,
            {kPlay, kReady, kLose, "click ButtonNoThanks\nframes 1"},
            {"panelBoard", "panelIngame", "panelEndGame"},
            "panelEndGame"},
        Row{"BackKeyClosesTheOffer",
            true,
            {kPlay, kReady, kLose, "key back\nframes 1"},
            kPlaying,
            nullptr},
        Row{"BackKeyClosesTheEndPanel",
            true,
            {"ads fill 0", kPlay, kLose, "key back\nframes 1"},
            kPlaying,
            nullptr},
        Row{"RestartFromTheEnd",
            true,
            {"ads fill 0", kPlay, kLose, "click ButtonRestart\nframes 1"},
            kPlaying,
            nullptr},
        Row{"HomeFromPause",
            true,
            {kPlay, "key back\nframes 1", "click ButtonHome\nframes 1"},
            {"panelMainMenu", "scoreMainMenu"},
            "panelMainMenu"},
        Row{"HomeFromTheEnd",
            true,
            {"ads fill 0", kPlay, kLose, "click ButtonHome\nframes 1"},
            {"panelMainMenu", "scoreMainMenu"},
            "panelMainMenu"},
        Row{"BackKeyClosesTheMenuReachedFromTheGame",
            true,
            {kPlay, "key back\nframes 1", "click ButtonHome\nframes 1", "key back\nframes 1"},
            {"scoreMainMenu"},
            nullptr},
        Row{"ThenBackKeyPauses",
            true,
            {kPlay, "key back\nframes 1", "click ButtonHome\nframes 1", "key back\nframes 1",
             "key back\nframes 1"},
            {"scoreMainMenu", "panelPause"},
            "panelPause"},
        Row{"BackKeyOnTheFirstMenuPausesOverIt",
            false,
            {"frames 1", "key back\nframes 1"},
            {"panelMainMenu", "scoreMainMenu", "panelPause"},
            "panelPause"},
        Row{"BackKeyDoesNothingOnHowToPlay",
            false,
            {"frames 1", kPlay, "key back\nframes 1"},
            {"panelDemo"},
            nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one loss through three calls: GameOver only makes the offer, ShowGameOver writes the
// score and shows the interstitial, and EndGame brings up the panel without rewriting either
// value.
TEST(ScreenFlow, ContinueOfferLeavesScoreAndFlagAlone) {
    AppHarness app("TetrisGame", [](PreferenceStore& p) {
        SeenDemo(p);
        p.SetInt("SCORE", 77);
    });
    app.Run(kPlay + "\n" + kReady);
    auto& c = *app.engine().FindFirst<SceneController>();
    c.GameOver();
    // A count of 0 means the score text is not shown at all while the offer is open; reading it
    // with [] would not tell a missing text from a null one.
    EXPECT_EQ(app.Dump()["texts"].count("scoreGameOver"), 0u);
    EXPECT_TRUE(Context::canContinue);
    c.ShowGameOver();
    EXPECT_EQ(app.Dump()["texts"]["scoreGameOver"], "77");
    EXPECT_EQ(app.Dump()["ads"]["interstitial"], "shown");
    // EndGame shows the end panel but keeps the score text and the flag as they were.
    app.world.prefs->SetInt("SCORE", 5);
    // Score and flag now both differ from what the earlier calls left: had EndGame refreshed them,
    // the text would read 5 instead of 77, or the flag would be true again.
    Context::canContinue = false;
    app.Run("click AdClose\nframes 1");
    c.EndGame();
    EXPECT_EQ(app.Dump()["texts"]["scoreGameOver"], "77");
    EXPECT_FALSE(Context::canContinue);
}

// CONTINUE stored as 1 starts the app with canContinue false. The video has had time to load, so
// it is the flag that sends this loss to the end panel, and the same loss sets the flag back for
// the next game.
TEST(ScreenFlow, UsedContinueEndsTheNextLossAndIsAllowedAgain) {
    AppHarness app("TetrisGame", [](PreferenceStore& p) {
        SeenDemo(p);
        p.SetInt("CONTINUE", 1);  // stored as used
    });
    app.Run(kPlay + "\n" + kReady);
    EXPECT_FALSE(Context::canContinue);
    app.engine().FindFirst<SceneController>()->GameOver();
    EXPECT_EQ(app.Dump()["currentPanel"], "panelEndGame");
    EXPECT_TRUE(Context::canContinue);
}

TEST(ScreenFlow, StartUpInitialisesContextBannerScoreAndReminder) {
    AppHarness app("TetrisGame", [](PreferenceStore& p) { p.SetInt("HSCORE", 1234); });
    app.Run("frames 1");
    auto state = app.Dump();
    EXPECT_EQ(state["context"]["isInit"], true);
    // A view 10 units high at 9:16 is 10 * 9 / 16 = 5.625 units wide.
    EXPECT_FLOAT_EQ(state["context"]["screenW"].get<float>(), 5.625f);
    EXPECT_FLOAT_EQ(state["context"]["screenH"].get<float>(), 10);
    EXPECT_EQ(state["texts"]["scoreMainMenuValue"], "1234");
    EXPECT_EQ(state["ads"]["banner"], "loading");
    EXPECT_EQ(state["ads"]["interstitial"], "loading");
    EXPECT_EQ(state["ads"]["rewarded"], "loading");

    std::ifstream record(app.world.dir.path / "reminder-1.json");
    auto reminder = nlohmann::json::parse(record);
    EXPECT_EQ(reminder["title"], "2048");
    EXPECT_EQ(reminder["message"], "Come back and continue your game");
    // The due time is in whole seconds while the clock is in milliseconds: the division drops the
    // remainder, and 24 * 3600 adds 86400 seconds, one day.
    EXPECT_EQ(reminder["due"].get<int64_t>(), app.engine().wallClockMs() / 1000 + 24 * 3600);
}

TEST(ScreenFlow, FirstPlayStoresTheFlagBeforeThePanelIsSeen) {
    AppHarness app;
    app.Run("frames 1\n" + kPlay);
    // A second store reads the file while the app is still running, so the flag must already have
    // been written by the press itself and not by a later shutdown. The default 0 makes a missing
    // key fail.
    PreferenceStore onDisk(app.world.dir.path / "prefs.json", app.world.log);
    EXPECT_EQ(onDisk.GetInt("SHOWDEMO", 0), 1);
}

TEST(ScreenFlow, AStoredDarkLookIsShownFromTheStartInBothGames) {
    for (const char* scene : {"TetrisGame", "TesraGame"}) {
        SCOPED_TRACE(scene);
        AppHarness app(scene, [](PreferenceStore& p) { p.SetInt("LIGHT", 0); });
        app.Run("frames 1");
        auto& c = *app.engine().FindFirst<SceneController>();
        Camera* camera = app.engine().mainCamera();
        EXPECT_EQ(camera->backgroundColor, c.colorLightOff);
        EXPECT_TRUE(app.Dump()["texts"].contains("buttonLightOff"));
        // The first press turns the light on, as the switch shows it will.
        app.Run("click buttonLightOff\nframes 1");
        // The default -1 tells a setting that was never stored from a stored 0 or 1.
        EXPECT_EQ(app.world.prefs->GetInt("LIGHT", -1), 1);
        EXPECT_EQ(camera->backgroundColor, c.colorLightOn);
    }
}

TEST(ScreenFlow, SoundSwitchFlipsTheButtonsAndTheSetting) {
    AppHarness app;
    app.Run("frames 1\nclick buttonSoundOn\nframes 1");
    auto texts = app.Dump()["texts"];
    EXPECT_TRUE(texts.contains("buttonSoundOff"));
    EXPECT_FALSE(texts.contains("buttonSoundOn"));
    EXPECT_EQ(app.world.prefs->GetInt("SOUND", -1), 0);
}

// Both buttons are clicked before a single frame, and each must leave its own log line. std::find
// matches whole lines, so extra text in a line would fail the test.
TEST(ScreenFlow, StoreLinksGoThroughTheOpener) {
    AppHarness app;
    app.Run("frames 1\nclick ButtonRate\nclick ButtonMoreGames\nframes 1");
    auto lines = app.world.log.TakeLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Opening market://details"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Opening https://play.google.com/store/apps/developer"),
              lines.end());
}

// Goes there and back, since both scenes carry a button of this name and each must lead to the
// other.
TEST(ScreenFlow, OtherGameLoadsTheOtherScene) {
    AppHarness app;
    app.Run("frames 1\nclick ButtonOtherGame\nframes 2");
    EXPECT_EQ(app.Dump()["scene"], "TesraGame");
    app.Run("click ButtonOtherGame\nframes 2");
    EXPECT_EQ(app.Dump()["scene"], "TetrisGame");
}

TEST(ScreenFlow, DemoPagesFlip) {
    AppHarness app;
    app.Run("frames 1\n" + kPlay + "\nframes 1");
    EXPECT_TRUE(app.Dump()["texts"].contains("DemoText0"));
    app.Run("click ButtonDemoPage2\nframes 1");
    auto texts = app.Dump()["texts"];
    EXPECT_FALSE(texts.contains("DemoText0"));
    EXPECT_TRUE(texts.contains("DemoText2"));
    app.Run("click ButtonDemoPage2\nframes 1");  // the same page again stays shown
    EXPECT_TRUE(app.Dump()["texts"].contains("DemoText2"));
}

}  // namespace

// The promotion panel stands outside the screen flow, but while it is on screen no swipe or key
// reaches the 2048 grid beneath it, and a swipe begun under it does not move the grid after it
// closes; the flow's current panel stays as it was.
TEST(ScreenFlow, ThePromotionPanelHoldsThe2048InputBeneathIt) {
    AppHarness app("TesraGame", [](PreferenceStore& p) { p.SetInt("2048_SHOWDEMO", 1); });
    app.Run("frames 2\nclick ButtonPlay\nframes 2");
    // Kept as a copy, so the later dumps are compared with the grid as it stood before the panel
    // opened.
    const nlohmann::json before = app.Dump()["game2048"]["grid"];
    SceneObject* promotion = app.engine().FindObject("panelPromotionContent");
    ASSERT_NE(promotion, nullptr);
    // Parent and content are both switched on, but only the content is switched off later: hiding
    // it alone must be enough to give the input back.
    promotion->parent()->SetActive(true);
    promotion->SetActive(true);
    // Tries both keys and a full swipe of 600 pixels to the left, then starts a second press at
    // 200 and leaves it down while the panel closes.
    app.Run(
        "key left\nframes 4\nkey up\nframes 4\npress 800 900\nframes 10\nrelease 200 900\n"
        "frames 4\npress 200 900\nframes 10");
    EXPECT_EQ(app.Dump()["game2048"]["grid"], before);
    EXPECT_EQ(app.Dump()["currentPanel"], nullptr);
    promotion->SetActive(false);
    // The release at 800 would complete a swipe of 600 pixels to the right, had the press under
    // the panel been counted.
    app.Run("release 800 900\nframes 4");
    EXPECT_EQ(app.Dump()["game2048"]["grid"], before);
    // Two opposite moves, because one alone may change nothing: a lone tile in the first column
    // stays put on left but slides on right.
    app.Run("key left\nframes 4\nkey right\nframes 4");
    EXPECT_NE(app.Dump()["game2048"]["grid"], before);  // and the game plays on once it closed
}
