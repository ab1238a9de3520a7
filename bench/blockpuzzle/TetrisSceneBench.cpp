// Frames of the whole "TetrisGame" scene, built as the app builds it: at rest, and while six
// lines clear at once (60 bursts and six clear animations running).
#include <benchmark/benchmark.h>

#include <string>

#include "app/Scenes.h"
#include "app/Settings.h"
#include "bench/support/SixLineClear.h"
#include "blockpuzzle/BP_GameController.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "shell/SceneController.h"
#include "tests/support/TestWorld.h"

namespace {

struct TetrisScene {
    TestWorld world;
    BP_GameController* game = nullptr;

    TetrisScene() {
        world.prefs->SetInt("SHOWDEMO", 1);  // Play opens the board at once
        RegisterScenes(*world.engine, Settings{});
        world.engine->LoadScene("TetrisGame");
        world.Frames(2);
        world.engine->FindFirst<SceneController>()->Play();
        game = world.engine->FindFirst<BP_GameController>();
        world.Frames(60);
    }
    void DropPlus() { ::DropPlus(*game, *world.prefs); }
};

void BM_TetrisFrameAtRest(benchmark::State& state) {
    TetrisScene scene;
    for (auto _ : state)
        scene.world.Frames(1);
}
BENCHMARK(BM_TetrisFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_TetrisFrameDuringSixLineClear(benchmark::State& state) {
    TetrisScene scene;
    scene.DropPlus();  // the first clear fills the burst pool; later ones reuse it
    scene.world.Frames(60);
    constexpr int kClearFrames = 30;  // 0.5 s at 60 frames a second
    int frame = kClearFrames;
    for (auto _ : state) {
        if (frame == kClearFrames) {
            state.PauseTiming();
            scene.world.Frames(40);  // the last bursts go back to their pool
            scene.DropPlus();
            frame = 0;
            state.ResumeTiming();
        }
        scene.world.Frames(1);
        ++frame;
    }
    if (scene.game->GetBoard().GetScore() < 200) state.SkipWithError("no six-line clear");
}
BENCHMARK(BM_TetrisFrameDuringSixLineClear)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
