// Engine costs: one frame of a busy scene, and a flush of the whole preference table.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "tests/support/TestWorld.h"

namespace {

// Moving its own object gives each behaviour a small transform write per frame, so the loop
// measures more than empty calls.
class Spinner : public Behaviour {
  public:
    void OnFrame() override { object().localPosition.x += engine().deltaTime(); }
};

void BM_FrameOf300Behaviours(benchmark::State& state) {
    TestWorld world;
    for (int i = 0; i < 300; ++i)
        world.engine->CreateObject("o" + std::to_string(i)).Add<Spinner>();
    // These frames run before the timed loop, which keeps the first frames after creation out of
    // the result.
    world.Frames(2);
    for (auto _ : state)
        world.Frames(1);
}
BENCHMARK(BM_FrameOf300Behaviours);

void BM_FlushOfTheFullKeyTable(benchmark::State& state) {
    TestWorld world;
    PreferenceStore& store = *world.prefs;
    const std::string board(299, '0');
    int n = 0;
    for (auto _ : state) {
        // Filling the store is kept off the clock, so the time covers Flush alone.
        state.PauseTiming();
        // The eight integers get a new value each pass, 1, then 2, so they differ from those last
        // flushed; the strings repeat.
        ++n;
        for (const char* key : {"SHOWDEMO", "REMOVEADS", "SOUND", "LIGHT", "CONTINUE", "SCORE",
                                "HSCORE", "SHOW_CROSS"})
            store.SetInt(key, n);
        store.SetString("BOARD", board);
        store.SetString("APP_PROMOTION", "[]");
        store.SetString("level", "1,2,3,4\n0,0,0,0\n0,0,0,0\n0,0,0,0");
        state.ResumeTiming();
        store.Flush();
    }
}
BENCHMARK(BM_FlushOfTheFullKeyTable)->Unit(benchmark::kMicrosecond);

}  // namespace
