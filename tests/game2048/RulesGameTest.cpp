// Tests of the 2048 rules state: its new tiles, its moves and their score, the continue, the
// end, and the numbers that let a view follow each tile.
#include "game2048/RulesGame.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "game2048/GameRules.h"

namespace game2048 {
namespace {

// A new game as the controller starts one: two "1" tiles in random cells.
RulesGame NewGame(std::uint32_t seed) {
    RulesGame game(seed);
    game.AddTile(1);
    game.AddTile(1);
    return game;
}

std::set<RulesGame::Tile> Numbers(const RulesGame& game) {
    std::set<RulesGame::Tile> numbers;
    for (int row = 0; row < Globals::Rows; ++row)
        for (int column = 0; column < Globals::Columns; ++column)
            if (const auto& cell = game.Matrix()(row, column)) numbers.insert(cell->GO);
    return numbers;
}

TEST(RulesGameTest, NewTilesGoToEmptyCellsUntilTheGridIsFull) {
    RulesGame game(3);
    for (int n = 1; n <= Globals::Rows * Globals::Columns; ++n) {
        ASSERT_TRUE(game.AddTile(1));
        EXPECT_EQ(game.TileCount(), n);
        EXPECT_EQ(Numbers(game).size(), static_cast<size_t>(n));  // every tile its own number
    }
    EXPECT_FALSE(game.AddTile(1));
    EXPECT_FALSE(game.IsGameOver());  // all ones: every neighbour is equal
}

// Each move is checked against the same move made on a copy of the grid; the records name the
// tiles by the numbers the grid gives them.
TEST(RulesGameTest, MovesScoreTheirMergesAndTheGameEndsWhenTheGridLocks) {
    const InputDirection policy[] = {InputDirection::Left, InputDirection::Bottom,
                                     InputDirection::Right, InputDirection::Top};
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        RulesGame game = NewGame(seed);
        for (int move = 0; !game.IsGameOver(); ++move) {
            ASSERT_LT(move, 100000) << "the game never ended";
            RulesGame::Grid copy = game.Matrix();
            const auto expected = Move(copy, policy[move % 4]);
            int gained = 0;
            std::set<RulesGame::Tile> absorbed;
            for (const auto& record : expected) {
                gained += MergeScore(copy, record);
                if (record.GOToAnimateScale) absorbed.insert(*record.GOToAnimateScale);
            }
            const int score = game.Score();
            std::set<RulesGame::Tile> left = Numbers(game);
            for (auto tile : absorbed)
                left.erase(tile);

            const auto records = game.Move(policy[move % 4]);
            ASSERT_EQ(records.size(), expected.size());
            EXPECT_EQ(game.Score(), score + gained);
            EXPECT_EQ(Numbers(game), left);  // merged tiles leave, the others keep their number
            if (!records.empty()) {
                ASSERT_TRUE(game.AddTile(1));
            }
        }
        EXPECT_TRUE(CheckGameOver(game.Matrix()));
        EXPECT_TRUE(game.Move(InputDirection::Left).empty());
    }
}

TEST(RulesGameTest, ContinueEmptiesTheBottomRowOnly) {
    RulesGame game(1);
    for (int row = 0; row < Globals::Rows; ++row)
        for (int column = 0; column < Globals::Columns; ++column)
            game.AddTile(1 + (row + column) % 2, row, column);
    ASSERT_TRUE(game.IsGameOver());
    const auto removed = game.Continue();
    EXPECT_EQ(removed.size(), 4u);
    EXPECT_EQ(game.TileCount(), 12);
    EXPECT_FALSE(game.IsGameOver());
    for (int column = 0; column < Globals::Columns; ++column) {
        EXPECT_FALSE(game.Matrix()(0, column));
        EXPECT_TRUE(game.Matrix()(1, column));
    }
}

TEST(RulesGameTest, AScoreNearTheTopSaturates) {
    RulesGame game(1);
    game.AddTile(3, 0, 0);
    game.AddTile(3, 0, 1);
    game.SetScore(INT_MAX - 1);
    game.Move(InputDirection::Left);
    EXPECT_EQ(game.Score(), INT_MAX);
}

}  // namespace
}  // namespace game2048
