// Benchmarks of the board rules that run per drag frame and after every drop.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "blockpuzzle/BP_Board.h"

namespace {

// Filled cells at rows and columns 2, 5 and 8: every 3 x 3 window holds one, so no 3 x 3
// square fits, and each anchor is rejected only after scanning part of the square.
BP_Board LatticeBoard() {
    std::string data;
    for (int r = 0; r < BP_Board::boardSize; ++r) {
        if (r > 0) data += ';';
        for (int c = 0; c < BP_Board::boardSize; ++c) {
            if (c > 0) data += ':';
            data += (r % 3 == 2 && c % 3 == 2) ? '1' : '0';
        }
    }
    BP_Board board;
    std::string error;
    board.LoadData(data, 5, error);
    return board;
}

void BM_CheckGameOverNothingFits(benchmark::State& state) {
    BP_Board board = LatticeBoard();
    BP_BlockShape square = BP_BlockShape::Read("1:1:1\n1:1:1\n1:1:1");
    std::array<BP_TraySlot, 3> tray = {{{&square, true}, {&square, true}, {&square, true}}};
    for (auto _ : state) {
        bool over = board.CheckGameOver(tray);
        benchmark::DoNotOptimize(over);
    }
}
BENCHMARK(BM_CheckGameOverNothingFits);

// One frame of a drag: test a five-cell corner, then hand the unmarked and marked cells to
// the painter. The piece moves one cell each frame, so every frame unmarks and marks.
void BM_DragFrame(benchmark::State& state) {
    BP_Board board;
    board.SetLayout(0.5f, -2.25f, 2.25f);
    BP_BlockShape corner = BP_BlockShape::Read("1:0:0\n1:0:0\n1:1:1");
    int frame = 0;
    for (auto _ : state) {
        float x = -2.25f + 0.5f * static_cast<float>(frame % 7);
        bool fits = board.CheckBoardAtPos(x, 1.0f, corner);
        for (const BP_CellPos& cell : board.GetUnmarkedCells())
            benchmark::DoNotOptimize(cell);
        for (const BP_CellPos& cell : board.GetMarkedCells())
            benchmark::DoNotOptimize(cell);
        benchmark::DoNotOptimize(fits);
        ++frame;
    }
}
BENCHMARK(BM_DragFrame);

}  // namespace
