// Engine costs: one frame of a busy scene, and a flush of the whole preference table.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "shell/DataManager.h"
#include "tests/support/TestWorld.h"

namespace {

class Spinner : public Behaviour {
  public:
    void OnFrame() override { object().localPosition.x += engine().deltaTime(); }
};

void BM_FrameOf300Behaviours(benchmark::State& state) {
    TestWorld world;
    for (int i = 0; i < 300; ++i)
        world.engine->CreateObject("o" + std::to_string(i)).Add<Spinner>();
    world.Frames(2);
    for (auto _ : state)
        world.Frames(1);
}
BENCHMARK(BM_FrameOf300Behaviours);

void BM_FlushOfTheFullKeyTable(benchmark::State& state) {
    TestWorld world;
    std::string board(299, '0');
    int n = 0;
    for (auto _ : state) {
        ++n;
        DataManager::IsShowDemo(true);
        DataManager::IsSoundOn(true);
        DataManager::IsLightOn(true);
        DataManager::CanContinue(true);
        DataManager::ShowCross(1);
        DataManager::BoardData(board);
        DataManager::AppPromotionData("[]");
        world.prefs->SetString("level", "1,2,3,4\n0,0,0,0\n0,0,0,0\n0,0,0,0");
        DataManager::HScore(n);
        state.PauseTiming();
        DataManager::isRemoveAds(false);  // all written; time one flush below
        state.ResumeTiming();
        DataManager::Score(n);
    }
}
BENCHMARK(BM_FlushOfTheFullKeyTable)->Unit(benchmark::kMicrosecond);

}  // namespace
