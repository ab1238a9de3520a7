// The desktop loop runs a frame only when the engine says something is due. Two copies of the
// app, one run every frame and one run that way, get the same input at the same game times and
// must end every step in the same state: a step that counts time or follows other state in its
// per-frame step without saying so would be left behind in the second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/TextPlate.h"
#include "app/Theme.h"
#include "blockpuzzle/BP_BlockShape.h"
#include "blockpuzzle/BP_GameController.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "shell/SceneController.h"
#include "tests/app/AppHarness.h"

namespace {

constexpr double kFrame = ScriptRunner::kFrameTime;

// Both copies read the wall clock from game time, so the 2048 game's deal is the same in each.
struct Copy {
    AppHarness app;
    bool everyFrame;
    int frames = 0;

    Copy(const std::string& scene, bool each, const std::function<void(PreferenceStore&)>& stored)
        : app(scene, stored), everyFrame(each) {}

    void Frame(const FrameInput& input, double dt) {
        Engine& e = app.engine();
        e.RunFrame(input, dt,
                   ScriptRunner::WallClockAt(0) + std::llround((e.preciseTime() + dt) * 1000));
        EXPECT_EQ(e.TakeFailedClicks(), std::vector<std::string>{});
        ++frames;
    }
    // `input` in the first frame, then `count` frames' worth of game time.
    void Step(const FrameInput& input, int count) {
        double end = app.engine().preciseTime() + count * kFrame;
        Frame(input, kFrame);
        for (double left; (left = end - app.engine().preciseTime()) > 1e-9;) {
            double due = everyFrame ? 0 : app.engine().SecondsUntilNextChange();
            Frame({}, std::min(left, due > 0 ? due : kFrame));
        }
    }
    nlohmann::json State() {
        nlohmann::json state = app.Dump();
        state.erase("time");
        return state;
    }
};

struct Action {
    const char* what;
    std::function<void(FrameInput&, Engine&)> set;
    int frames;  // of game time to run after it
};

FrameInput Click(const char* name) {
    FrameInput input;
    input.clicks = {name};
    return input;
}

Action ClickThen(const char* name, int frames) {
    return {name, [name](FrameInput& in, Engine&) { in = Click(name); }, frames};
}

Action KeyThen(const char* key, int frames) {
    return {key, [key](FrameInput& in, Engine&) { in.keysDown = {key}; }, frames};
}

struct Run {
    std::vector<nlohmann::json> states;  // after each action
    std::vector<double> times;
    int frames = 0;
};

// One copy at a time: the app's singletons and context are the process's.
Run Play(const std::string& scene, const std::function<void(PreferenceStore&)>& stored,
         const std::vector<Action>& actions, bool everyFrame) {
    Copy copy(scene, everyFrame, stored);
    Run run;
    for (const Action& a : actions) {
        FrameInput input;
        a.set(input, copy.app.engine());
        copy.Step(input, a.frames);
        run.states.push_back(copy.State());
        run.times.push_back(copy.app.engine().preciseTime());
    }
    run.frames = copy.frames;
    return run;
}

void PlayBoth(const std::string& scene, const std::function<void(PreferenceStore&)>& stored,
              const std::vector<Action>& actions) {
    Run each = Play(scene, stored, actions, true);
    Run due = Play(scene, stored, actions, false);
    for (size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(actions[i].what);
        EXPECT_NEAR(due.times[i], each.times[i], 1e-6);
        EXPECT_EQ(due.states[i], each.states[i]);
    }
    EXPECT_LT(due.frames * 10, each.frames) << "the second copy ran few frames";
}

TEST(IdleLoop, TheBlockPuzzleKeepsStateAndTimingWhenFramesRunOnlyWhenDue) {
    auto drop = [](FrameInput&, Engine& e) {
        // Into the gap of the top row: the row clears, a point shows and goes, cells pulse.
        auto* game = e.FindFirst<BP_GameController>();
        ASSERT_TRUE(game->CheckBoardAtPos({2.25f, 2.25f, 0}, BP_BlockShape::Read("1")));
        game->DropBlock(0, 0);
    };
    auto topRowOpen = [](PreferenceStore& p) {
        std::string board;
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c)
                board += std::string(c ? ":" : "") + (r == 0 && c < 9 ? "1" : "0");
            board += r < 9 ? ";" : "";
        }
        p.SetString("BOARD", board);
    };
    PlayBoth("TetrisGame", topRowOpen,
             {
                 {"start", [](FrameInput&, Engine&) {}, 120},
                 ClickThen("ButtonRate", 30),  // the note that the store opened, and its end
                 ClickThen("ButtonRate", 400),
                 ClickThen("ButtonPlay", 60),  // the how-to panel
                 ClickThen("ButtonDemoPage1", 30),
                 ClickThen("ButtonDemoPage2", 30),
                 ClickThen("ButtonDemoOk", 120),  // the pieces slide in
                 {"drop", drop, 180},
                 KeyThen("back", 60),  // pause
                 KeyThen("back", 60),
                 ClickThen("buttonLightOnIngame", 90),  // the dark look
                 {"end", [](FrameInput&, Engine& e) { e.FindFirst<SceneController>()->GameOver(); },
                  300},
                 {"rest", [](FrameInput&, Engine&) {}, 3600},
             });
}

TEST(IdleLoop, The2048GameKeepsStateAndTimingWhenFramesRunOnlyWhenDue) {
    std::vector<Action> actions{{"start", [](FrameInput&, Engine&) {}, 120},
                                ClickThen("ButtonPlay", 60),
                                ClickThen("ButtonDemoOk", 60)};
    for (const char* key : {"left", "down", "right", "down", "left", "up"})
        actions.push_back(KeyThen(key, 40));
    actions.push_back(KeyThen("back", 60));
    actions.push_back(ClickThen("ButtonRestart", 600));  // past the full-screen ad's close
    actions.push_back({"rest", [](FrameInput&, Engine&) {}, 3600});
    PlayBoth("TesraGame", {}, actions);
}

}  // namespace

// A view that follows other state is due until it has caught up, so a change made after its
// step in a frame (by a sequence, at a tween's end, by a pump) shows without waiting for input.
TEST(IdleLoop, ViewsThatFollowOtherStateAreDueUntilTheyCaughtUp) {
    auto object = [](Engine& e, const char* name) {
        SceneObject* o = e.FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    };
    auto card = [object](Engine& e) -> Color& { return object(e, "Card")->Get<UIImage>()->color; };
    auto dark = [](AppHarness& app) {
        app.engine().mainCamera()->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    };
    struct Case {
        const char* what;
        std::function<void(AppHarness&)> prepare;
        std::function<void(Engine&)> change;
        std::function<bool(Engine&)> caughtUp;
    };
    for (const Case& c : std::vector<Case>{
             // Each page and panel was shown once before, so nothing on it is new.
             {"how-to page",
              [](AppHarness& app) {
                  app.Run("click ButtonDemoPage2\nframes 1\nclick ButtonDemoPage0\nframes 1");
              },
              [&](Engine& e) {
                  object(e, "DemoPage0")->SetActive(false);
                  object(e, "DemoPage2")->SetActive(true);
              },
              [&](Engine& e) {
                  return object(e, "DemoPageMark2")->activeSelf() &&
                         !object(e, "DemoPageMark0")->activeSelf();
              }},
             {"plate of a text",
              [&](AppHarness& app) {
                  app.Run("click ButtonDemoOk\nframes 2");
                  object(app.engine(), "textPoint")->SetActive(true);
              },
              [&](Engine& e) {
                  object(e, "textPoint")->Get<UIText>()->text = "Longer than before";
              },
              [&](Engine& e) {
                  auto* text = object(e, "textPoint")->Get<UIText>();
                  return object(e, "textPoint")->Get<UIImage>()->size.x ==
                         TextPlate::Width(text->text.size(), text->size);
              }},
             {"end panel",
              [&](AppHarness& app) {
                  object(app.engine(), "panelEndGame")->SetActive(true);
                  app.Run("frames 1");
                  object(app.engine(), "panelEndGame")->SetActive(false);
              },
              [&](Engine& e) {
                  object(e, "EndBest")->Get<UIText>()->text.clear();
                  object(e, "panelEndGame")->SetActive(true);
              },
              [&](Engine& e) { return object(e, "EndBest")->Get<UIText>()->text == "Best 0"; }},
             {"window shape", [](AppHarness&) {}, [](Engine& e) { e.SetScreenSize(360, 1000); },
              [](Engine& e) { return e.mainCamera()->orthographicSize == 7.8125f; }},
             {"dark look", [](AppHarness&) {},
              [](Engine& e) {
                  e.mainCamera()->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
              },
              [&](Engine& e) { return card(e) == Theme::kDark.panel; }},
             {"light card in the dark look", dark,
              [&](Engine& e) { card(e) = Theme::kLight.panel; },
              [&](Engine& e) { return card(e) == Theme::kDark.panel; }},
         }) {
        SCOPED_TRACE(c.what);
        AppHarness app("TetrisGame");
        Engine& e = app.engine();
        app.Run("frames 2\nclick ButtonPlay\nframes 2");  // the how-to panel over the board
        c.prepare(app);
        app.world.FramesWhenDue(1);
        EXPECT_GT(e.SecondsUntilNextChange(), 0) << "at rest";
        c.change(e);
        EXPECT_FALSE(c.caughtUp(e));
        EXPECT_EQ(e.SecondsUntilNextChange(), 0);
        app.world.Frames();
        EXPECT_TRUE(c.caughtUp(e));
    }
}
