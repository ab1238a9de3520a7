// Tests of the board rules: placement test, drop scoring, game-over test, stored string.
#include "blockpuzzle/BP_Board.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

constexpr int N = BP_Board::boardSize;
constexpr int kColors = 5;

using Picture = std::array<const char*, N>;

// Picture rows: '.' empty, a digit is the cell value.
std::string BoardString(const Picture& picture) {
    // Builds the stored form, ten rows joined by semicolons with values joined by colons, so ".1"
    // at the start of a row becomes "0:1".
    std::string data;
    for (int r = 0; r < N; ++r) {
        if (r > 0) data += ';';
        for (int c = 0; c < N; ++c) {
            if (c > 0) data += ':';
            data += picture[r][c] == '.' ? '0' : picture[r][c];
        }
    }
    return data;
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper, not
// the test that called it.
void Load(BP_Board& board, const Picture& picture) {
    std::string error;
    ASSERT_TRUE(board.LoadData(BoardString(picture), kColors, error)) << error;
}

bool IsEmpty(const BP_Board& board) {
    return board.GetBoardCells() == BP_Board::Cells{};
}

// Layout of one world unit per cell with cell (0, 0) at the origin: cell (r, c) is at (c, -r).
class BP_BoardTest : public testing::Test {
  protected:
    // log is declared after board, so it is built later and destroyed earlier. The callback may
    // therefore run only while the whole fixture exists, as it does during a test body.
    BP_Board board{[this](const std::string& line) { log.push_back(line); }};
    std::vector<std::string> log;

    // Columns run along x and rows run down against y, so cell (5, 3) is tested at x = 3, y = -5.
    // A test that succeeds leaves the covered cells marked, and DropBlock then fills those.
    bool TestAt(int r, int c, const BP_BlockShape& shape) {
        return board.CheckBoardAtPos(static_cast<float>(c), static_cast<float>(-r), shape);
    }
};

// --- Placement and scoring ---

struct DropCase {
    const char* name;
    Picture picture;
    const char* shape;
    // The board cell under the top left corner of the shape's rectangle, even when that corner of
    // the shape is empty.
    int r;
    int c;
    std::vector<int> rows;
    std::vector<int> cols;
    int points;  // cells + bonus
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class BP_BoardDropTest : public BP_BoardTest, public testing::WithParamInterface<DropCase> {};

TEST_P(BP_BoardDropTest, ScoresCellsPlusLineBonusAndEmptiesFullLines) {
    const DropCase& t = GetParam();
    Load(board, t.picture);
    // A score that does not start at zero shows that the points are added to it.
    board.SetScore(100);
    BP_BlockShape shape = BP_BlockShape::Read(t.shape);
    constexpr int colorCode = 2;

    // Expected board: the piece written, then the full lines emptied.
    BP_Board::Cells expected = board.GetBoardCells();
    std::vector<BP_CellPos> covered;
    for (int i = 0; i < shape.row; ++i) {
        for (int j = 0; j < shape.col; ++j) {
            if (shape.At(i, j) == 1) {
                // A stored 0 means empty, so colours are stored one higher than their code: code 2
                // is written as 3. The cells are collected row by row because the comparison with
                // result.cells depends on order.
                expected[t.r + i][t.c + j] = colorCode + 1;
                covered.push_back({t.r + i, t.c + j});
            }
        }
    }
    // Lines are emptied after the whole piece is written. Emptying earlier would leave the rest of
    // the piece standing in a cleared line.
    for (int r : t.rows)
        expected[r].fill(0);
    for (int c : t.cols) {
        for (auto& row : expected)
            row[c] = 0;
    }

    // The drop takes its place from this test, not from arguments of its own, so the test must
    // come first and succeed.
    ASSERT_TRUE(TestAt(t.r, t.c, shape));
    BP_DropResult result = board.DropBlock(colorCode, 1);

    EXPECT_EQ(result.cells, covered);
    EXPECT_EQ(result.rows, t.rows);
    EXPECT_EQ(result.cols, t.cols);
    int lines = static_cast<int>(t.rows.size() + t.cols.size());
    EXPECT_EQ(result.combo, lines);
    // The table holds the full points, so the cells are taken off to get the bonus: 33 points with
    // 3 cells leave 30.
    EXPECT_EQ(result.bonus, t.points - static_cast<int>(covered.size()));
    EXPECT_EQ(board.GetScore(), 100 + t.points);
    EXPECT_EQ(board.GetBoardCells(), expected);
    // The board logs one line of text for each completed row or column, and a drop that completes
    // none logs nothing.
    EXPECT_EQ(static_cast<int>(log.size()), lines);
    EXPECT_TRUE(board.GetMarkedCells().empty());
    EXPECT_EQ(board.GetLastBlock(), 1);
}

// The bonus grows faster than the number of lines: 2 lines give 30, 5 give 150 and 6 give 200. In
// the last case a three by three square fills the corner where three rows and three columns meet,
// so 9 cells complete 6 lines.
INSTANTIATE_TEST_SUITE_P(
    Lines, BP_BoardDropTest,
    testing::Values(
        DropCase{"NothingCompleted",
                 {"1111111...", "..........", "..........", "..........", "..........",
                  "..........", "..........", "..........", "..........", ".........."},
                 "1:1\n1:1",
                 0,
                 7,
                 {},
                 {},
                 4},
        // The corner fills (5,3) where row 5 and column 3 cross: emptied once, counted twice.
        DropCase{"RowAndColumnWithCrossingCell",
                 {"...1......", "...2......", "...3......", "...4......", "...5......",
                  "111..11111", "..........", "...1......", "...2......", "...3......"},
                 "1:1\n1:0",
                 5,
                 3,
                 {5},
                 {3},
                 3 + 30},
        DropCase{"FiveLines",
                 {".111111111", ".111111111", ".111111111", ".111111111", ".111111111",
                  "..........", "..........", "..........", "..........", ".........."},
                 "1\n1\n1\n1\n1",
                 0,
                 0,
                 {0, 1, 2, 3, 4},
                 {},
                 5 + 150},
        DropCase{"SixLines",
                 {"...1111111", "...1111111", "...1111111", "111.......", "111.......",
                  "111.......", "111.......", "111.......", "111.......", "111......."},
                 "1:1:1\n1:1:1\n1:1:1",
                 0,
                 0,
                 {0, 1, 2},
                 {0, 1, 2},
                 9 + 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BP_BoardTest, LogNamesEachCompletedRowThenColumn) {
    Load(board, {"...1......", "...2......", "...3......", "...4......", "...5......", "111..11111",
                 "..........", "...1......", "...2......", "...3......"});
    // One drop completes both lines, with the corner cell at (5, 3) shared, so the order of the
    // log comes from the board and not from the order of play.
    ASSERT_TRUE(TestAt(5, 3, BP_BlockShape::Read("1:1\n1:0")));
    board.DropBlock(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Score at row: 5", "Score at col: 3"}));
}

TEST_F(BP_BoardTest, BestScoreRisesOnlyWhenStrictlyPassed) {
    BP_BlockShape single = BP_BlockShape::Read("1");
    // The first drop takes the score from 1 to 2, which only equals the best score, so there is no
    // new record. The second takes it to 3, and the best score follows.
    board.SetHScore(2);
    board.SetScore(1);

    ASSERT_TRUE(TestAt(0, 0, single));
    BP_DropResult equal = board.DropBlock(0, 0);
    EXPECT_FALSE(equal.newHScore);
    EXPECT_EQ(board.GetHScore(), 2);

    ASSERT_TRUE(TestAt(0, 1, single));
    BP_DropResult passed = board.DropBlock(0, 1);
    EXPECT_TRUE(passed.newHScore);
    EXPECT_EQ(board.GetHScore(), 3);
}

TEST_F(BP_BoardTest, AStoredScoreNearTheTopSaturates) {
    Load(board, {"1111111110", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", ".........."});
    // Adding 11 points to a score 5 below the limit would pass it by 6, and signed overflow is
    // undefined in C++. Both scores must stop at the largest int.
    board.SetScore(std::numeric_limits<int>::max() - 5);
    board.SetHScore(std::numeric_limits<int>::max() - 5);
    ASSERT_TRUE(TestAt(0, 9, BP_BlockShape::Read("1")));
    board.DropBlock(0, 0);  // one cell and a line: 11 points
    EXPECT_EQ(board.GetScore(), std::numeric_limits<int>::max());
    EXPECT_EQ(board.GetHScore(), std::numeric_limits<int>::max());
}

// --- Placement test and marks ---

struct AnchorCase {
    float at;  // position in cells from cell 0's centre
    int expected;
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.at << " -> " << c.expected;
}

class BP_BoardAnchorTest : public testing::TestWithParam<AnchorCase> {};

TEST_P(BP_BoardAnchorTest, ExactHalfGoesToTheEvenCell) {
    // The layout of a board five world units wide, centred on the origin.
    constexpr float cellSize = 0.5f;
    // Ten cells of 0.5 span 5 units, so the centre of the first cell lies at -2.5 + 0.25 = -2.25.
    // These numbers are exact in binary floating point, so a half really arrives as a half.
    constexpr float paddingLeft = -2.25f;
    constexpr float paddingTop = 2.25f;
    BP_Board board;
    board.SetLayout(cellSize, paddingLeft, paddingTop);
    BP_BlockShape single = BP_BlockShape::Read("1");
    float at = GetParam().at;
    int expected = GetParam().expected;

    // Varies the row with column 3 held fixed. The offset is subtracted because y falls as rows
    // increase.
    ASSERT_TRUE(
        board.CheckBoardAtPos(paddingLeft + 3 * cellSize, paddingTop - at * cellSize, single));
    EXPECT_EQ(board.GetMarkedCells(), (std::vector<BP_CellPos>{{expected, 3}}));

    // Varies the column with row 3 held fixed, so both axes must round alike. The marks of the
    // check above are replaced, not added to.
    ASSERT_TRUE(
        board.CheckBoardAtPos(paddingLeft + at * cellSize, paddingTop - 3 * cellSize, single));
    EXPECT_EQ(board.GetMarkedCells(), (std::vector<BP_CellPos>{{3, expected}}));
}

INSTANTIATE_TEST_SUITE_P(Rounding, BP_BoardAnchorTest,
                         testing::Values(AnchorCase{2.5f, 2}, AnchorCase{3.5f, 4},
                                         AnchorCase{0.5f, 0}, AnchorCase{-0.5f, 0},
                                         AnchorCase{2.4f, 2}, AnchorCase{2.6f, 3}));

TEST_F(BP_BoardTest, FailedTestKeepsTheFreeCellsMarkedAndNextTestUnmarksThem) {
    Load(board, {".1........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", ".........."});
    BP_BlockShape line = BP_BlockShape::Read("1:1:1");

    // Blocked in the middle: the cells on both sides are still tested and marked.
    EXPECT_FALSE(TestAt(0, 0, line));
    // The shape covers columns 0 to 2 and only column 1 is taken. The test goes on after the first
    // blocked cell, so marks alone do not mean that the piece fits.
    EXPECT_EQ(board.GetMarkedCells(), (std::vector<BP_CellPos>{{0, 0}, {0, 2}}));

    // One cell off the board.
    EXPECT_FALSE(TestAt(4, 8, line));
    // The shape now covers columns 8 to 10, and 10 is off the board. Each test first moves the
    // earlier marks to the unmarked list, which tells the caller which cells to paint back.
    EXPECT_EQ(board.GetUnmarkedCells(), (std::vector<BP_CellPos>{{0, 0}, {0, 2}}));
    EXPECT_EQ(board.GetMarkedCells(), (std::vector<BP_CellPos>{{4, 8}, {4, 9}}));

    // Takes the marks away without a new test, as is needed when a held piece is let go where it
    // does not fit.
    board.ClearColor();
    EXPECT_EQ(board.GetUnmarkedCells(), (std::vector<BP_CellPos>{{4, 8}, {4, 9}}));
    EXPECT_TRUE(board.GetMarkedCells().empty());
}

TEST_F(BP_BoardTest, PositionFarOffOrUnsetLayoutFindsNoCell) {
    BP_BlockShape single = BP_BlockShape::Read("1");
    // With one unit per cell this is cell 3,000,000,000, past the range of a 32-bit int.
    // Converting such a float to int is undefined in C++, so the result must simply be no cell.
    EXPECT_FALSE(board.CheckBoardAtPos(3.0e9f, -3.0e9f, single));
    // A cell size of zero gives no way to turn a position into a cell, so even a piece at the
    // origin must find none.
    board.SetLayout(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(board.CheckBoardAtPos(0.0f, 0.0f, single));
    EXPECT_TRUE(board.GetMarkedCells().empty());
}

TEST_F(BP_BoardTest, EmptyBorderRowMayHangOffTheBoardOnlyWhenDragged) {
    Load(board, {"..11111111", "1111111111", "1111111111", "1111111111", "1111111111", "1111111111",
                 "1111111111", "1111111111", "1111111111", "1111111111"});
    // With the whole rectangle on the board the filled cells lie in row 1 or lower, and those rows
    // are full. The only two free cells are (0, 0) and (0, 1).
    BP_BlockShape shape = BP_BlockShape::Read("0:0\n1:1");

    // Availability keeps the whole rectangle on the board, so it finds no place...
    EXPECT_FALSE(board.isBlockAvailable(shape));
    // ...while the fit itself tests only filled cells: the empty row may sit above row 0.
    EXPECT_TRUE(board.CheckBlockAtPos(-1, 0, shape));
    // From row -2 the filled row of the shape would lie in row -1, off the board.
    EXPECT_FALSE(board.CheckBlockAtPos(-2, 0, shape));
    ASSERT_TRUE(TestAt(-1, 0, shape));
    // Rows 1 to 9 were full before the drop and are not reported: only lines that pass through the
    // dropped piece are looked at.
    EXPECT_EQ(board.DropBlock(0, 0).rows, (std::vector<int>{0}));
}

// --- Game-over test ---

TEST_F(BP_BoardTest, SlotIsPlayableWhenItHoldsAnActivePieceThatFits) {
    // One free cell only.
    Load(board, {"1111111111", "1111111111", "1111111111", "1111111111", "1111.11111", "1111111111",
                 "1111111111", "1111111111", "1111111111", "1111111111"});
    BP_BlockShape single = BP_BlockShape::Read("1");
    BP_BlockShape domino = BP_BlockShape::Read("1:1");

    struct Case {
        const char* name;
        std::array<BP_TraySlot, 3> slots;
        bool gameOver;
    };
    // One active piece that fits keeps the game going, whatever the other slots hold. An inactive
    // slot has already been played, so its piece does not count even if it would fit. The slots
    // point at the shapes above, which must outlive them.
    const Case cases[] = {
        {"FittingPiece", {{{&domino, true}, {&single, true}, {}}}, false},
        {"FittingPieceAlreadyPlaced", {{{&single, false}, {&domino, true}, {}}}, true},
        {"EmptySlots", {{{}, {}, {}}}, true},
        {"NothingFits", {{{&domino, true}, {&domino, true}, {&domino, true}}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board.CheckGameOver(c.slots), c.gameOver) << c.name;
}

TEST_F(BP_BoardTest, NewTrayAfterTheThirdDropCountsTheSlotOfTheLastPiece) {
    // No two free cells touch, so only single cells fit until the third drop clears row 9.
    Load(board, {"1111111.11", "11111111.1", "111111111.", "1111111.11", "11111111.1", "111111111.",
                 "1111111.11", "11111111.1", "111111111.", "1111111..."});
    BP_BlockShape single = BP_BlockShape::Read("1");
    // Row 9 has three free cells, 7 to 9. The drops fill them from left to right, so only the
    // third, from slot 2, completes the row.
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_TRUE(TestAt(9, 7 + slot, single));
        BP_DropResult result = board.DropBlock(0, slot);
        EXPECT_EQ(result.rows, slot == 2 ? std::vector<int>{9} : std::vector<int>{});
    }
    ASSERT_EQ(board.GetLastBlock(), 2);

    // The new deal puts the only piece that fits, on the cleared row, in slot 2 again.
    BP_BlockShape line = BP_BlockShape::Read("1:1:1:1:1");
    BP_BlockShape square = BP_BlockShape::Read("1:1\n1:1");
    std::array<BP_TraySlot, 3> tray = {{{&square, true}, {&square, true}, {&line, true}}};
    // Slot 2 is also the slot of the last drop. Skipping that slot here would miss the line of
    // five and end a game that can go on.
    EXPECT_FALSE(board.CheckGameOver(tray));
    // With the line marked as played only the squares remain, and no two free cells lie one above
    // the other across two columns.
    tray[2].active = false;
    EXPECT_TRUE(board.CheckGameOver(tray));
}

// --- Continue ---

TEST_F(BP_BoardTest, ContinueEmptiesTheTopThreeRowsOnly) {
    // Each cell holds its column number modulo 5, plus 1, so column 0 holds 1 and column 4 holds
    // 5. Rows 3 to 9 are full as well and must stay, since a continue does not look for complete
    // lines.
    const Picture full = {"1234512345", "1234512345", "1234512345", "1234512345", "1234512345",
                          "1234512345", "1234512345", "1234512345", "1234512345", "1234512345"};
    Load(board, full);
    board.Continue();
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            EXPECT_EQ(board.CellAt(r, c), r < 3 ? 0 : c % 5 + 1) << r << "," << c;
        }
    }
}

// --- Stored board string ---

TEST_F(BP_BoardTest, StoredStringRoundTrips) {
    EXPECT_EQ(board.GetBoardData(),
              "0:0:0:0:0:0:0:0:0:0;0:0:0:0:0:0:0:0:0:0;0:0:0:0:0:0:0:0:0:0;0:0:0:0:0:0:0:0:0:0;"
              "0:0:0:0:0:0:0:0:0:0;0:0:0:0:0:0:0:0:0:0;0:0:0:0:0:0:0:0:0:0;0:0:0:0:0:0:0:0:0:0;"
              "0:0:0:0:0:0:0:0:0:0;0:0:0:0:0:0:0:0:0:0");

    // The corners at (0, 9) and (9, 0) hold different values, 5 and 4, so swapping rows and
    // columns would be noticed.
    const Picture picture = {"1........5", "..........", "..2.......", "..........", "..........",
                             "....3.....", "..........", "..........", "..........", "4........1"};
    Load(board, picture);
    std::string stored = board.GetBoardData();
    EXPECT_EQ(stored, BoardString(picture));
    EXPECT_EQ(board.CellAt(0, 9), 5);
    EXPECT_EQ(board.CellAt(9, 0), 4);

    BP_Board restored;
    std::string error;
    ASSERT_TRUE(restored.LoadData(stored, kColors, error)) << error;
    EXPECT_EQ(restored.GetBoardCells(), board.GetBoardCells());
}

TEST_F(BP_BoardTest, StoredValuesMayCarryWhiteSpaceAndASign) {
    std::string data =
        BoardString({"..........", "..........", "..........", "..........", "..........",
                     "..........", "..........", "..........", "..........", ".........."});
    // Replaces the single "0" of cell (0, 0). White space around a number and a plus sign are
    // accepted on reading.
    data.replace(0, 1, " +3 ");
    std::string error;
    ASSERT_TRUE(board.LoadData(data, kColors, error)) << error;
    EXPECT_EQ(board.CellAt(0, 0), 3);
}

struct RejectCase {
    const char* name;
    std::string data;
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the rows with semicolons between them and none at the end, because a trailing one counts
// as an extra row.
std::string Rows(int count, const std::string& row = "0:0:0:0:0:0:0:0:0:0") {
    std::string data;
    for (int i = 0; i < count; ++i)
        data += (i > 0 ? ";" : "") + row;
    return data;
}

// A valid board whose cell (4, 7) holds the given text.
std::string WithValue(const std::string& value) {
    // Seven values come before the given text, which puts it in column 7, and four rows come
    // before this one. With the five rows after it the board has its full ten.
    std::string row = "1:1:1:1:1:1:1:" + value + ":1:1";
    return Rows(4) + ";" + row + ";" + Rows(5);
}

class BP_BoardRejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(BP_BoardRejectTest, RejectedStringLeavesAnEmptyBoard) {
    BP_Board board;
    std::string error;
    // The board is filled first, so an empty board after the second load shows that the old cells
    // are gone and that no cell read before the error remains.
    ASSERT_TRUE(board.LoadData(Rows(10, "1:2:3:4:5:1:2:3:4:5"), kColors, error));

    EXPECT_FALSE(board.LoadData(GetParam().data, kColors, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(IsEmpty(board));
}

// There are five colours, so 6 is the first value without one. White space may surround a number,
// but "1 2" holds two of them and is refused. The bad values sit in the middle of the board, after
// many good ones have been read.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BP_BoardRejectTest,
    testing::Values(RejectCase{"Empty", ""}, RejectCase{"NineRows", Rows(9)},
                    RejectCase{"ElevenRows", Rows(11)},
                    RejectCase{"TrailingSemicolon", Rows(10) + ";"},
                    RejectCase{"RowOfNineValues", Rows(5) + ";1:1:1:1:1:1:1:1:1;" + Rows(4)},
                    RejectCase{"RowOfElevenValues", Rows(9) + ";1:1:1:1:1:1:1:1:1:1:1"},
                    RejectCase{"NotANumber", WithValue("x")},
                    RejectCase{"EmptyValue", WithValue("")},
                    RejectCase{"TwoNumbersInOneValue", WithValue("1 2")},
                    RejectCase{"HugeNumber", WithValue("99999999999")},
                    RejectCase{"ColourPastTheLast", WithValue(std::to_string(kColors + 1))},
                    RejectCase{"Negative", WithValue("-1")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
