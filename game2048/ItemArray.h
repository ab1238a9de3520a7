// The 2048 tile grid: a random empty cell for a new tile, and the move-and-merge rules.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "game2048/Globals.h"
#include "game2048/HorizontalMovement.h"
#include "game2048/Item.h"
#include "game2048/ItemMovementDetails.h"
#include "game2048/VerticalMovement.h"
#include "platform/Random.h"

namespace game2048 {

// Cells are addressed (row, column); row 0 is the bottom row, column 0 the left one.
// Handle is the opaque type of a tile's scene object (see Item).
template <class Handle>
class ItemArray {
  public:
    using Cell = std::optional<Item<Handle>>;
    using Record = ItemMovementDetails<Handle>;

    // The caller seeds from the clock; tests and benchmarks pass a fixed seed.
    explicit ItemArray(std::uint32_t seed) : random(seed) {}

    // The caller keeps 0 <= row < Rows and 0 <= column < Columns.
    Cell& operator()(int row, int column) {
        assert(row >= 0 && row < Globals::Rows && column >= 0 && column < Globals::Columns);
        return matrix[row][column];
    }
    const Cell& operator()(int row, int column) const {
        assert(row >= 0 && row < Globals::Rows && column >= 0 && column < Globals::Columns);
        return matrix[row][column];
    }

    // Draws (row, column) until the cell is empty. A full grid would never end the draws, so
    // then it returns false without drawing and leaves row and column alone.
    [[nodiscard]] bool GetRandomRowColumn(int& row, int& column) {
        if (IsFull()) return false;
        do {
            row = int(DrawBelow(random, Globals::Rows));
            column = int(DrawBelow(random, Globals::Columns));
        } while (matrix[row][column]);
        return true;
    }

    // Records list rows from the top row down, and in a row the tiles from the edge the
    // tiles slide toward.
    std::vector<Record> MoveHorizontal(HorizontalMovement horizontalMovement) {
        ResetWasJustDuplicatedValues();
        std::vector<Record> records;
        records.reserve(Globals::Rows * Globals::Columns);
        const bool left = horizontalMovement == HorizontalMovement::Left;
        const int step = left ? -1 : 1;
        const int edge = left ? 0 : Globals::Columns - 1;
        for (int row = Globals::Rows - 1; row >= 0; --row) {
            // Visiting from the edge inward leaves, before each tile, a run of settled tiles
            // from the edge and then empty cells; the first empty cell is the destination.
            for (int c = edge; c >= 0 && c < Globals::Columns; c -= step) {
                if (!matrix[row][c]) continue;
                if (auto merged = AreTheseTwoItemsSame(row, c, row, c + step)) {
                    records.push_back(std::move(*merged));
                    continue;
                }
                for (int d = edge; d != c; d -= step) {
                    if (!matrix[row][d]) {
                        records.push_back(MoveItemToNullPositionAndCheckIfSameWithNextOne(
                            row, row, row, c, d, d + step));
                        break;
                    }
                }
            }
        }
        return records;
    }

    // Records list columns from left to right, and in a column the tiles from the edge the
    // tiles slide toward.
    std::vector<Record> MoveVertical(VerticalMovement verticalMovement) {
        ResetWasJustDuplicatedValues();
        std::vector<Record> records;
        records.reserve(Globals::Rows * Globals::Columns);
        const bool bottom = verticalMovement == VerticalMovement::Bottom;
        const int step = bottom ? -1 : 1;
        const int edge = bottom ? 0 : Globals::Rows - 1;
        for (int column = 0; column < Globals::Columns; ++column) {
            for (int r = edge; r >= 0 && r < Globals::Rows; r -= step) {
                if (!matrix[r][column]) continue;
                if (auto merged = AreTheseTwoItemsSame(r, column, r + step, column)) {
                    records.push_back(std::move(*merged));
                    continue;
                }
                for (int d = edge; d != r; d -= step) {
                    if (!matrix[d][column]) {
                        records.push_back(MoveItemToNullPositionAndCheckIfSameWithNextOne(
                            r, d, d + step, column, column, column));
                        break;
                    }
                }
            }
        }
        return records;
    }

  private:
    bool IsFull() const {
        for (const auto& cells : matrix) {
            for (const Cell& cell : cells) {
                if (!cell) return false;
            }
        }
        return true;
    }

    // Merges the source tile into the target tile if the values match and the target has not
    // absorbed anything yet in this move. Only the target is checked for range: that is how
    // tiles on the edge stop.
    std::optional<Record> AreTheseTwoItemsSame(int originalRow, int originalColumn, int toCheckRow,
                                               int toCheckColumn) {
        if (toCheckRow < 0 || toCheckColumn < 0 || toCheckRow >= Globals::Rows ||
            toCheckColumn >= Globals::Columns) {
            return std::nullopt;
        }
        Cell& source = matrix[originalRow][originalColumn];
        Cell& target = matrix[toCheckRow][toCheckColumn];
        if (!source || !target) return std::nullopt;
        if (source->Value != target->Value) return std::nullopt;
        if (target->WasJustDuplicated) return std::nullopt;
        target->Value += 1;
        target->WasJustDuplicated = true;
        Handle absorbed = std::move(source->GO);
        source.reset();
        return Record(toCheckRow, toCheckColumn, target->GO, std::move(absorbed));
    }

    // The destination is empty; the caller found it so.
    Record MoveItemToNullPositionAndCheckIfSameWithNextOne(int oldRow, int newRow,
                                                           int itemToCheckRow, int oldColumn,
                                                           int newColumn, int itemToCheckColumn) {
        matrix[newRow][newColumn] = std::move(matrix[oldRow][oldColumn]);
        matrix[oldRow][oldColumn].reset();
        if (auto merged =
                AreTheseTwoItemsSame(newRow, newColumn, itemToCheckRow, itemToCheckColumn)) {
            // The tile passed through the empty cell and was absorbed beyond it.
            return std::move(*merged);
        }
        return Record(newRow, newColumn, matrix[newRow][newColumn]->GO, std::nullopt);
    }

    void ResetWasJustDuplicatedValues() {
        for (auto& cells : matrix) {
            for (Cell& cell : cells) {
                if (cell) cell->WasJustDuplicated = false;
            }
        }
    }

    std::array<std::array<Cell, Globals::Columns>, Globals::Rows> matrix{};
    std::minstd_rand random;
};

}  // namespace game2048
