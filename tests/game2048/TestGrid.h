// Grids for the tests, written as they look on screen.
#pragma once

#include <array>
#include <cstdint>

#include "game2048/Globals.h"
#include "game2048/ItemArray.h"

namespace game2048 {

using TestGrid = ItemArray<int>;

// Rows top row first, 0 for an empty cell. Each tile's object is a distinct number,
// 1 + row * Columns + column.
inline TestGrid GridFromRows(
    const std::array<std::array<int, Globals::Columns>, Globals::Rows>& topFirst,
    std::uint32_t seed = 1) {
    TestGrid grid(seed);
    for (int row = 0; row < Globals::Rows; ++row) {
        for (int column = 0; column < Globals::Columns; ++column) {
            const int value = topFirst[Globals::Rows - 1 - row][column];
            if (value == 0) continue;
            grid(row, column) = Item<int>{.Value = value,
                                          .Row = row,
                                          .Column = column,
                                          .GO = 1 + row * Globals::Columns + column};
        }
    }
    return grid;
}

}  // namespace game2048
