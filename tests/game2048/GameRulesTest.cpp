// Tests of the play rules: direction to move, merge scores and the end-of-game test.
#include "game2048/GameRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game2048/TestGrid.h"

namespace game2048 {
namespace {

using Rows = std::array<std::array<int, Globals::Columns>, Globals::Rows>;

// The grid literal lists the top row first while row indices count up from the bottom, so the 7 in
// the third listed row sits at row 1, column 2. Left and Right keep the row and end at column 0 or
// 3; Top ends at row 3 and Bottom at row 0.
TEST(GameRulesTest, EachDirectionSlidesTowardItsEdge) {
    struct Case {
        InputDirection direction;
        int row;
        int column;
    };
    for (const Case& c : {Case{InputDirection::Left, 1, 0}, Case{InputDirection::Right, 1, 3},
                          Case{InputDirection::Top, 3, 2}, Case{InputDirection::Bottom, 0, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        TestGrid grid = GridFromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 7, 0}, {0, 0, 0, 0}}});
        // A lone tile that slides gives exactly one record.
        ASSERT_EQ(Move(grid, c.direction).size(), 1u);
        ASSERT_TRUE(grid(c.row, c.column));
        EXPECT_EQ(grid(c.row, c.column)->Value, 7);
    }
}

// A merge raises the value by one and scores the raised value, so 3 and 3 make 4 and score 4. A
// plain slide scores 0.
TEST(GameRulesTest, EachMergeScoresTheValueItProduced) {
    struct Case {
        std::array<int, Globals::Columns> bottomRow;
        std::vector<int> scores;  // per record, moved Left
    };
    // In 1 1 1 1 the third tile first slides to column 1 and the fourth then merges into it, hence
    // 2, 0, 2. The slide scores 0 although its cell holds a raised tile by the time scores are
    // read.
    const Case cases[] = {
        {{1, 1, 0, 0}, {2}},    {{3, 3, 0, 0}, {4}}, {{1, 1, 1, 1}, {2, 0, 2}},
        {{0, 5, 0, 5}, {0, 6}}, {{2, 1, 1, 0}, {2}},
    };
    for (const Case& c : cases) {
        // The empty braces zero-fill the upper three rows, and 0 stands for an empty cell.
        TestGrid grid = GridFromRows({{{}, {}, {}, c.bottomRow}});
        const auto records = Move(grid, InputDirection::Left);
        std::vector<int> scores;
        for (const auto& record : records)
            scores.push_back(MergeScore(grid, record));
        EXPECT_EQ(scores, c.scores);
    }
}

TEST(GameRulesTest, OverOnlyWhenFullWithNoEqualSideNeighbours) {
    struct Case {
        const char* name;
        Rows rows;
        bool over;
    };
    // The pairs touch the ends of rows and columns, where a scan with a bound one short would miss
    // them.
    const Case cases[] = {
        {"all different", {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}}, true},
        {"equal only on diagonals",
         {{{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}}},
         true},
        {"pair at the right end of the top row",
         {{{1, 2, 4, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}},
         false},
        {"pair at the top of the right column",
         {{{1, 2, 3, 4}, {5, 6, 7, 4}, {9, 10, 11, 12}, {13, 14, 15, 16}}},
         false},
        {"pair at the left of the bottom row",
         {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 13, 15, 16}}},
         false},
        {"pair in the middle column",
         {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 6, 11, 12}, {13, 14, 15, 16}}},
         false},
        {"last cell empty",
         {{{1, 2, 3, 0}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckGameOver(GridFromRows(c.rows)), c.over) << c.name;
    }
}

// The same full grid without equal neighbours is over in the test above; here the predicate makes
// the top right tile, value 4, count as free, so play goes on.
TEST(GameRulesTest, TileWithHiddenObjectCountsAsFree) {
    const TestGrid grid =
        GridFromRows({{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}});
    const int hidden = grid(3, 3)->GO;
    EXPECT_FALSE(CheckGameOver(grid, [&](const Item<int>& item) { return item.GO == hidden; }));
}

}  // namespace
}  // namespace game2048
