// Whole games played to the end on the rules state the controller plays, with the policy left,
// down, right, up: each changing move is followed by its new tile, as in the app.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game2048/RulesGame.h"

namespace {

void BM_PlayWholeGames(benchmark::State& state) {
    const game2048::InputDirection policy[] = {
        game2048::InputDirection::Left, game2048::InputDirection::Bottom,
        game2048::InputDirection::Right, game2048::InputDirection::Top};
    std::uint32_t seed = 1;  // a new seed per game stands in for the clock
    std::int64_t moves = 0;
    for (auto _ : state) {
        game2048::RulesGame game(seed++);
        game.AddTile(1);
        game.AddTile(1);
        for (int move = 0; !game.IsGameOver(); ++move) {
            if (!game.Move(policy[move % 4]).empty()) game.AddTile(1);
            ++moves;
        }
        benchmark::DoNotOptimize(game.Score());
    }
    state.SetItemsProcessed(state.iterations());  // items per second = games per second
    state.counters["moves_per_game"] =
        benchmark::Counter(static_cast<double>(moves) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayWholeGames)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
