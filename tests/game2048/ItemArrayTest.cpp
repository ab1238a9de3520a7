// Tests of the tile grid: outcomes of a move in every direction, record order, creation cells
// and the random empty cell.
#include "game2048/ItemArray.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game2048/TestGrid.h"

namespace game2048 {
namespace {

// Each line case has four tokens and is laid along rows and columns alike, so both dimensions must
// stay 4.
static_assert(Globals::Rows == 4 && Globals::Columns == 4, "the line cases are written for 4x4");

// One line of the grid, cells listed from the edge the tiles slide toward. "_" is empty and
// "*" marks a tile raised in this move. Tiles are named by their place in `before`.
struct ExpectedRecord {
    // Index of the target cell, counted from the edge the tiles slide toward.
    int at;
    // Tile whose object is animated to the target cell. In a merge this is the tile that was
    // already first in line, even if it never leaves its cell.
    int positionTile;
    // Tile that arrives second and is merged into positionTile.
    int scaleTile;  // -1 for a plain move
};
// Both strings hold four tokens separated by spaces, and records are in the order the move must
// return them.
struct LineCase {
    const char* before;
    const char* after;
    std::vector<ExpectedRecord> records;
};

// A tile that stays put without merging gives no record. When the first tile of a pair has to
// slide before the second merges into it, the pair gives two records: in "_ 1 _ 1" tile 1 slides
// to cell 0, then tile 3 merges there. A raised tile takes no further part in the move, so "1 1 2
// _" ends as 2 2 and not as 3.
const LineCase kLineCases[] = {
    {"1 1 _ _", "2* _ _ _", {{0, 0, 1}}},
    {"1 1 1 _", "2* 1 _ _", {{0, 0, 1}, {1, 2, -1}}},
    {"1 1 1 1", "2* 2* _ _", {{0, 0, 1}, {1, 2, -1}, {1, 2, 3}}},
    {"1 1 2 _", "2* 2 _ _", {{0, 0, 1}, {1, 2, -1}}},
    {"2 1 1 _", "2 2* _ _", {{1, 1, 2}}},
    {"_ 1 _ 1", "2* _ _ _", {{0, 1, -1}, {0, 1, 3}}},
    {"1 2 3 4", "1 2 3 4", {}},
    {"_ _ _ 3", "3 _ _ _", {{0, 3, -1}}},
    {"1 _ 2 2", "1 3* _ _", {{1, 2, -1}, {1, 2, 3}}},
};

// Joins the horizontal and vertical movement enums so that one loop can run the same cases in all
// four directions.
enum class Way { Left, Right, Bottom, Top };

// Cell k of the line counted from the edge, the line being row or column `line`.
std::pair<int, int> CellOf(Way way, int line, int k) {
    switch (way) {
        case Way::Left:
            return {line, k};
        case Way::Right:
            return {line, Globals::Columns - 1 - k};
        case Way::Bottom:
            return {k, line};
        case Way::Top:
            return {Globals::Rows - 1 - k, line};
    }
    return {};
}

// Must agree with CellOf on the edge of each way, since the expected cells are computed there.
std::vector<TestGrid::Record> Apply(TestGrid& grid, Way way) {
    switch (way) {
        case Way::Left:
            return grid.MoveHorizontal(HorizontalMovement::Left);
        case Way::Right:
            return grid.MoveHorizontal(HorizontalMovement::Right);
        case Way::Bottom:
            return grid.MoveVertical(VerticalMovement::Bottom);
        case Way::Top:
            return grid.MoveVertical(VerticalMovement::Top);
    }
    return {};
}

// Splits on whitespace, so "2* 1 _ _" gives "2*", "1", "_", "_" and the marker stays attached to
// its number.
std::vector<std::string> Tokens(const char* line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

constexpr int kTileObject = 100;  // object of tile k is kTileObject + k

// Runs every case in each of the 16 combinations of way and line. Only one line is filled at a
// time, so the records returned all belong to it.
TEST(ItemArrayTest, LineOutcomesInEveryDirection) {
    for (Way way : {Way::Left, Way::Right, Way::Bottom, Way::Top}) {
        for (int line = 0; line < 4; ++line) {
            for (const LineCase& lineCase : kLineCases) {
                SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << ", line "
                                                << line << ", before " << lineCase.before);
                TestGrid grid(7);
                const auto before = Tokens(lineCase.before);
                for (int k = 0; k < 4; ++k) {
                    if (before[k] == "_") continue;
                    const auto [row, column] = CellOf(way, line, k);
                    // The object number encodes the tile's place in `before`, which lets the
                    // record checks tell apart tiles of equal value.
                    grid(row, column) = Item<int>{.Value = std::stoi(before[k]),
                                                  .Row = row,
                                                  .Column = column,
                                                  .GO = kTileObject + k};
                }

                const auto records = Apply(grid, way);

                const auto after = Tokens(lineCase.after);
                for (int k = 0; k < 4; ++k) {
                    const auto [row, column] = CellOf(way, line, k);
                    const auto& cell = grid(row, column);
                    if (after[k] == "_") {
                        EXPECT_FALSE(cell) << "cell " << k;
                        continue;
                    }
                    // Stops the test here, because the next lines dereference the cell.
                    ASSERT_TRUE(cell) << "cell " << k;
                    // std::stoi stops at the first character that is not a digit, so "2*" reads as
                    // 2.
                    EXPECT_EQ(cell->Value, std::stoi(after[k])) << "cell " << k;
                    EXPECT_EQ(cell->WasJustDuplicated, after[k].back() == '*') << "cell " << k;
                }
                // Has to be fatal: the loop below indexes both lists by the same i.
                ASSERT_EQ(records.size(), lineCase.records.size());
                for (std::size_t i = 0; i < records.size(); ++i) {
                    const ExpectedRecord& expected = lineCase.records[i];
                    const auto [row, column] = CellOf(way, line, expected.at);
                    EXPECT_EQ(records[i].NewRow, row) << "record " << i;
                    EXPECT_EQ(records[i].NewColumn, column) << "record " << i;
                    EXPECT_EQ(records[i].GOToAnimatePosition, kTileObject + expected.positionTile)
                        << "record " << i;
                    // A plain move must leave the scale object unset; that is how a record differs
                    // from a merge.
                    if (expected.scaleTile < 0) {
                        EXPECT_FALSE(records[i].GOToAnimateScale) << "record " << i;
                    } else {
                        EXPECT_EQ(records[i].GOToAnimateScale, kTileObject + expected.scaleTile)
                            << "record " << i;
                    }
                }
            }
        }
    }
}

// Covers the order between lines, which the single-line cases cannot show. Tile 1 starts at (3, 3)
// and tile 2 at (0, 3), so the Left records must name row 3 and then row 0.
TEST(ItemArrayTest, HorizontalMovesListTopRowFirstVerticalMovesLeftColumnFirst) {
    // One tile per corner, away from the edge it is pushed to.
    TestGrid horizontal = GridFromRows({{{0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 2}}});
    const auto left = horizontal.MoveHorizontal(HorizontalMovement::Left);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].NewRow, 3);
    EXPECT_EQ(left[1].NewRow, 0);

    TestGrid vertical = GridFromRows({{{1, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    const auto bottom = vertical.MoveVertical(VerticalMovement::Bottom);
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_EQ(bottom[0].NewColumn, 0);
    EXPECT_EQ(bottom[1].NewColumn, 3);
}

// The bottom row goes from 1 1 2 to 2 2 in the first move and to 3 in the second, because the
// raised 2 may merge only once a new move starts.
TEST(ItemArrayTest, RaisedTileMergesOnlyInTheNextMoveAndFlagsClearAtEveryMove) {
    TestGrid grid = GridFromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 2, 0}}});
    grid.MoveHorizontal(HorizontalMovement::Left);
    ASSERT_EQ(grid(0, 0)->Value, 2);
    ASSERT_EQ(grid(0, 1)->Value, 2);

    const auto merge = grid.MoveHorizontal(HorizontalMovement::Left);
    ASSERT_EQ(merge.size(), 1u);
    EXPECT_EQ(grid(0, 0)->Value, 3);
    EXPECT_TRUE(grid(0, 0)->WasJustDuplicated);
    EXPECT_FALSE(grid(0, 1));

    // Nothing can slide or merge now, so there are no records, yet the flag from the previous move
    // must still be cleared.
    EXPECT_TRUE(grid.MoveHorizontal(HorizontalMovement::Left).empty());
    EXPECT_FALSE(grid(0, 0)->WasJustDuplicated);
}

// Row and Column in an item record where it was created, not where it is. The tile starts at (2,
// 3), goes to (2, 0) and then (0, 0), and still reports 2 and 3; its current place is the index
// used to reach it.
TEST(ItemArrayTest, TilesKeepTheirCreationCell) {
    TestGrid grid = GridFromRows({{{0, 0, 0, 0}, {0, 0, 0, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    grid.MoveHorizontal(HorizontalMovement::Left);
    grid.MoveVertical(VerticalMovement::Bottom);
    ASSERT_TRUE(grid(0, 0));
    EXPECT_EQ(grid(0, 0)->Row, 2);
    EXPECT_EQ(grid(0, 0)->Column, 3);
}

// The only gap is in the second listed row, which is row 2, column 2. Many seeds are tried so that
// a lucky first draw cannot hide a search that returns an occupied cell or gives up early.
TEST(ItemArrayTest, RandomCellIsTheOnlyEmptyOne) {
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        TestGrid grid =
            GridFromRows({{{1, 2, 3, 4}, {5, 6, 0, 8}, {9, 1, 2, 3}, {4, 5, 6, 7}}}, seed);
        int row = -1;
        int column = -1;
        ASSERT_TRUE(grid.GetRandomRowColumn(row, column));
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, 2);
    }
}

// Nothing is placed between draws, so all 16 cells stay empty and eligible. With a uniform pick,
// missing one of them in 1000 draws is practically impossible.
TEST(ItemArrayTest, RandomCellReachesEveryCell) {
    TestGrid grid(3);
    std::set<std::pair<int, int>> seen;
    for (int draw = 0; draw < 1000; ++draw) {
        int row = -1;
        int column = -1;
        ASSERT_TRUE(grid.GetRandomRowColumn(row, column));
        seen.insert({row, column});
    }
    // The set drops repeated cells, so its size is the number of distinct cells drawn.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(Globals::Rows * Globals::Columns));
}

// With no empty cell the call must return false and leave both outputs as they were, here at -1.
TEST(ItemArrayTest, RandomCellOnAFullGridGivesUp) {
    TestGrid grid = GridFromRows({{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 1, 2, 3}, {4, 5, 6, 7}}});
    int row = -1;
    int column = -1;
    EXPECT_FALSE(grid.GetRandomRowColumn(row, column));
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);
}

}  // namespace
}  // namespace game2048
