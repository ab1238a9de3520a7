// The rules of a 2048 game over its grid; the controller and the benchmarks play the same.
#include "game2048/RulesGame.h"

#include <limits>

#include "game2048/GameRules.h"
#include "game2048/SavedBoard.h"

namespace game2048 {

// Keeps one grid, a running score and a counter that numbers tiles. AddTile hands out the numbers,
// and Move's records and Continue's list name tiles by them, so a caller can tie its own objects
// to the grid. IsGameOver, TileCount and SavedText only read.
RulesGame::RulesGame(std::uint32_t seed) : matrix(seed) {}

std::optional<Item<RulesGame::Tile>> RulesGame::AddTile(int value, std::optional<int> row,
                                                        std::optional<int> column) {
    int r = 0, c = 0;
    // A row without a column, or the reverse, is ignored and a random empty cell is drawn.
    if (row && column) {
        r = *row, c = *column;
    } else if (!matrix.GetRandomRowColumn(r, c)) {
        return std::nullopt;
    }
    Item<Tile> item{.Value = value, .Row = r, .Column = c, .GO = nextTile++};
    matrix(r, c) = item;
    return item;
}

std::vector<RulesGame::Record> RulesGame::Move(InputDirection direction) {
    std::vector<Record> records = game2048::Move(matrix, direction);
    for (const Record& record : records) {
        // The grid is read after the whole move, when each survivor still holds its raised value:
        // 1 1 2 slid left becomes 2 2 and scores 2.
        const int gained = MergeScore(matrix, record);
        // Scores saturate: a stored score near the top must not wrap negative.
        score = score > std::numeric_limits<int>::max() - gained ? std::numeric_limits<int>::max()
                                                                 : score + gained;
    }
    return records;
}

std::vector<RulesGame::Tile> RulesGame::Continue() {
    std::vector<Tile> removed;
    // Row 0 is the bottom row; the score is kept.
    for (int column = 0; column < Globals::Columns; ++column) {
        auto& cell = matrix(0, column);
        if (!cell) continue;
        removed.push_back(cell->GO);
        cell.reset();
    }
    return removed;
}

bool RulesGame::IsGameOver() const {
    // A free cell settles the answer before neighbours are compared.
    return TileCount() == Globals::Rows * Globals::Columns && CheckGameOver(matrix);
}

int RulesGame::TileCount() const {
    int count = 0;
    for (int row = 0; row < Globals::Rows; ++row)
        for (int column = 0; column < Globals::Columns; ++column)
            count += matrix(row, column) ? 1 : 0;
    return count;
}

std::string RulesGame::SavedText() const {
    return SavedBoard::Write(matrix);
}

}  // namespace game2048
