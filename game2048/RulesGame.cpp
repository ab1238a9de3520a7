// The rules-only 2048 game.
#include "game2048/RulesGame.h"

#include "game2048/GameRules.h"

namespace game2048 {

RulesGame::RulesGame(std::uint32_t seed) : matrix(seed) {
    CreateNewItem();
    CreateNewItem();
}

bool RulesGame::Move(InputDirection direction) {
    if (isGameOver) return false;
    const auto records = game2048::Move(matrix, direction);
    if (records.empty()) return false;
    for (const auto& record : records)
        score += MergeScore(matrix, record);
    CreateNewItem();
    return true;
}

void RulesGame::CreateNewItem() {
    int row = 0;
    int column = 0;
    // Never full here: a move that changed the grid either merged or slid into an empty cell.
    if (!matrix.GetRandomRowColumn(row, column)) return;
    matrix(row, column) = Item<std::monostate>{.Value = 1, .Row = row, .Column = column};
    isGameOver = CheckGameOver(matrix);
}

}  // namespace game2048
