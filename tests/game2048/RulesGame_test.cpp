// Tests of the rules-only game: its start, its new tiles and its end.
#include "game2048/RulesGame.h"

#include <gtest/gtest.h>

#include "game2048/GameRules.h"

namespace game2048 {
namespace {

// Plays whole games through the rules object and checks them from outside. A new game must hold
// two tiles of value 1 and a score of 0. Each move is first made with the free Move on a copy of
// the grid, and its records predict the score gained, the tiles merged away and the return value
// of the game's own Move. CountTiles counts the filled cells before and after a move.
int CountTiles(const RulesGame::Grid& grid) {
    int count = 0;
    for (int row = 0; row < Globals::Rows; ++row) {
        for (int column = 0; column < Globals::Columns; ++column)
            count += grid(row, column) ? 1 : 0;
    }
    return count;
}

TEST(RulesGameTest, NewGameHasTwoOnesAndNoScore) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        const RulesGame game(seed);
        int ones = 0;
        for (int row = 0; row < Globals::Rows; ++row) {
            for (int column = 0; column < Globals::Columns; ++column) {
                const auto& cell = game.Matrix()(row, column);
                if (cell) ones += cell->Value == 1 ? 1 : 0;
            }
        }
        // The ones alone would not show a stray tile of another value, so the total is checked as
        // well; both being 2 means that only ones are on the grid.
        EXPECT_EQ(ones, 2);
        EXPECT_EQ(CountTiles(game.Matrix()), 2);
        EXPECT_EQ(game.Score(), 0);
        EXPECT_FALSE(game.IsGameOver());
    }
}

// Each move is checked against the same move made on a copy of the grid.
TEST(RulesGameTest, ChangingMovesScoreTheirMergesAndAddOneTileUntilTheBoardLocks) {
    // The directions take turns because a move that changes nothing adds no tile, so repeating it
    // would leave the game stuck on the same grid.
    const InputDirection policy[] = {InputDirection::Left, InputDirection::Bottom,
                                     InputDirection::Right, InputDirection::Top};
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        RulesGame game(seed);
        for (int move = 0; !game.IsGameOver(); ++move) {
            ASSERT_LT(move, 100000) << "the game never ended";
            RulesGame::Grid copy = game.Matrix();
            const auto records = Move(copy, policy[move % 4]);
            int gained = 0;
            int merges = 0;
            for (const auto& record : records) {
                // The copy has already been moved here, so the score of a merge is looked up in
                // the grid as it stands after the move.
                gained += MergeScore(copy, record);
                merges += record.GOToAnimateScale ? 1 : 0;
            }
            // Score and tile count must be taken before the game's own move, which changes both.
            const int score = game.Score();
            const int tiles = CountTiles(game.Matrix());

            EXPECT_EQ(game.Move(policy[move % 4]), !records.empty());
            EXPECT_EQ(game.Score(), score + gained);
            // A merge turns two tiles into one and a changing move adds one: 6 tiles with 2 merges
            // leave 6 - 2 + 1 = 5. Without records the count stays the same.
            EXPECT_EQ(CountTiles(game.Matrix()), tiles - merges + (records.empty() ? 0 : 1));
        }
        EXPECT_TRUE(CheckGameOver(game.Matrix()));
        EXPECT_FALSE(game.Move(InputDirection::Left));
    }
}

}  // namespace
}  // namespace game2048
