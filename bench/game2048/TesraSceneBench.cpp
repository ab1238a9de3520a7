// Moves of the whole "TesraGame" scene, built as the app builds it: a key, the frames of the
// move's animation until its new tile is in and the game is saved; a lost game starts again.
#include <benchmark/benchmark.h>

#include "app/Scenes.h"
#include "app/Settings.h"
#include "game2048/GameManager2048.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "shell/SceneController.h"
#include "tests/support/TestWorld.h"

namespace {

void BM_TesraMove(benchmark::State& state) {
    TestWorld world;
    world.prefs->SetInt("2048_SHOWDEMO", 1);  // Play opens the board at once
    RegisterScenes(*world.engine, Settings{});
    world.engine->LoadScene("TesraGame");
    world.Frames(2);
    auto* flow = world.engine->FindFirst<SceneController>();
    flow->Play();
    auto* game = world.engine->FindFirst<game2048::GameManager2048>();
    world.Frames(2);
    const char* keys[] = {"left", "down", "right", "up"};
    int move = 0;
    for (auto _ : state) {
        world.input.keysDown = {keys[move++ % 4]};
        world.Frames(4);  // the key's frame, then the new tile 0.05 s later
        if (flow->currentPanel) {
            state.PauseTiming();
            world.Frames(70);  // the end reaches the screen flow
            flow->Restart();
            game->Restart();
            world.Frames(2);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TesraMove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
