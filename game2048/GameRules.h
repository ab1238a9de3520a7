// Rules of play above the grid: which move a direction makes, what a merge scores, when the
// game is over. Shared by the game controller and the rules-only game.
#pragma once

#include <vector>

#include "game2048/Globals.h"
#include "game2048/InputDirection.h"
#include "game2048/ItemArray.h"

namespace game2048 {

template <class Handle>
std::vector<ItemMovementDetails<Handle>> Move(ItemArray<Handle>& matrix, InputDirection direction) {
    switch (direction) {
        case InputDirection::Left:
            return matrix.MoveHorizontal(HorizontalMovement::Left);
        case InputDirection::Right:
            return matrix.MoveHorizontal(HorizontalMovement::Right);
        case InputDirection::Top:
            return matrix.MoveVertical(VerticalMovement::Top);
        case InputDirection::Bottom:
            return matrix.MoveVertical(VerticalMovement::Bottom);
    }
    return {};
}

// A merge scores the value of the tile it produced, read from the grid after the move; a plain
// move scores nothing.
template <class Handle>
int MergeScore(const ItemArray<Handle>& matrix, const ItemMovementDetails<Handle>& record) {
    if (!record.GOToAnimateScale) return 0;
    return matrix(record.NewRow, record.NewColumn)->Value;
}

// Over when every cell holds a tile and no two tiles sharing a side have the same value; equal
// tiles on a diagonal do not count. tileIsHidden(item) lets the controller count a tile whose
// scene object is not active as a free cell.
template <class Handle, class TileIsHidden>
bool CheckGameOver(const ItemArray<Handle>& matrix, TileIsHidden tileIsHidden) {
    auto isFree = [&](const typename ItemArray<Handle>::Cell& cell) {
        return !cell || tileIsHidden(*cell);
    };
    for (int row = 0; row < Globals::Rows; ++row) {
        for (int column = 0; column < Globals::Columns; ++column) {
            const auto& cell = matrix(row, column);
            if (isFree(cell)) return false;
            // Checking only right and upper neighbours still covers every side-sharing pair.
            if (column + 1 < Globals::Columns) {
                const auto& right = matrix(row, column + 1);
                if (isFree(right) || right->Value == cell->Value) return false;
            }
            if (row + 1 < Globals::Rows) {
                const auto& above = matrix(row + 1, column);
                if (isFree(above) || above->Value == cell->Value) return false;
            }
        }
    }
    return true;
}

template <class Handle>
bool CheckGameOver(const ItemArray<Handle>& matrix) {
    return CheckGameOver(matrix, [](const Item<Handle>&) { return false; });
}

}  // namespace game2048
