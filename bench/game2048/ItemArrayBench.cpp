// Cost of one move on a half-full grid, records included.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "game2048/GameRules.h"

namespace {

using game2048::Globals;
using Grid = game2048::ItemArray<int>;

// Grids with half the cells holding tiles of levels 1 to 4, so moves both slide and merge.
std::vector<Grid> HalfFullGrids(int count) {
    std::mt19937 random(11);
    std::vector<Grid> grids;
    for (int i = 0; i < count; ++i) {
        Grid grid(random());
        for (int placed = 0; placed < Globals::Rows * Globals::Columns / 2; ++placed) {
            int row = 0;
            int column = 0;
            if (!grid.GetRandomRowColumn(row, column)) break;
            grid(row, column) = game2048::Item<int>{
                .Value = std::uniform_int_distribution<int>(1, 4)(random), .GO = placed + 1};
        }
        grids.push_back(grid);
    }
    return grids;
}

const game2048::InputDirection kDirections[] = {
    game2048::InputDirection::Left, game2048::InputDirection::Bottom,
    game2048::InputDirection::Right, game2048::InputDirection::Top};

// Copying the grid first keeps every move on a fresh half-full grid; BM_CopyGrid shows what
// the copy alone costs.
void BM_MoveHalfFullGrid(benchmark::State& state) {
    const std::vector<Grid> grids = HalfFullGrids(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        Grid grid = grids[i % grids.size()];
        auto records = game2048::Move(grid, kDirections[i % 4]);
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
        ++i;
    }
}
BENCHMARK(BM_MoveHalfFullGrid)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_CopyGrid(benchmark::State& state) {
    const std::vector<Grid> grids = HalfFullGrids(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        Grid grid = grids[i % grids.size()];
        benchmark::DoNotOptimize(&grid);
        benchmark::ClobberMemory();
        ++i;
    }
}
BENCHMARK(BM_CopyGrid)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
