// The desktop loop runs a frame only when the engine says something is due. Two copies of the
// app, one run every frame and one run that way, get the same input at the same game times and
// must end every step in the same state: a step that counts time or follows other state in its
// per-frame step without saying so would be left behind in the second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "blockpuzzle/BP_BlockShape.h"
#include "blockpuzzle/BP_GameController.h"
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
