// Tests of the saved board text: its exact form, the round trip and what the reader refuses.
#include "game2048/SavedBoard.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game2048/TestGrid.h"

namespace game2048 {
namespace {

// Pins down the saved text: four lines of four fields parted by bars, X for an empty cell, and row
// 0 first. The tests separate two kinds of bad input. A wrong number of lines or fields makes Read
// return nothing, while a bad field in a well-shaped text just becomes an empty cell. This
// constant is the valid base to which the shape tests add lines.
const std::string kEmptyBoard = "X|X|X|X\nX|X|X|X\nX|X|X|X\nX|X|X|X";

TEST(SavedBoardTest, WritesRowZeroFirstWithoutFinalLineFeed) {
    TestGrid grid(1);
    grid(0, 2) = Item<int>{.Value = 1};
    grid(3, 1) = Item<int>{.Value = 3};
    EXPECT_EQ(SavedBoard::Write(grid), "X|X|1|X\nX|X|X|X\nX|X|X|X\nX|3|X|X");
}

// GridFromRows takes the top row first, so the line with the 16 is row 3 here and the last one
// written. The values include both ends of the range, 1 and 16.
TEST(SavedBoardTest, ReadGivesBackWhatWasWritten) {
    const TestGrid grid =
        GridFromRows({{{0, 16, 3, 0}, {5, 0, 0, 8}, {0, 10, 11, 0}, {1, 0, 0, 2}}});
    const auto values = SavedBoard::Read(SavedBoard::Write(grid));
    ASSERT_TRUE(values);
    for (int row = 0; row < Globals::Rows; ++row) {
        for (int column = 0; column < Globals::Columns; ++column) {
            const auto& cell = grid(row, column);
            EXPECT_EQ((*values)[row][column], cell ? std::optional(cell->Value) : std::nullopt)
                << row << "," << column;
        }
    }
}

// Every text differs from a valid board in shape only. A final line feed counts as the start of a
// fifth line, and a final bar as the start of a fifth field. The case with a blank second line has
// four lines, but that line lacks its fields. Carriage returns alone do not part lines.
TEST(SavedBoardTest, WrongShapeMeansNoBoard) {
    const std::string cases[] = {
        "",
        "X|X|X|X\nX|X|X|X\nX|X|X|X",
        kEmptyBoard + "\nX|X|X|X",
        kEmptyBoard + "\n",
        "\n" + kEmptyBoard,
        "X|X|X|X\nX|X|X|X|X\nX|X|X|X\nX|X|X|X",
        "X|X|X|X\nX|X|X|X\nX|X|X|X\n1|1|1",
        "X|X|X|X\nX|X|X|X\nX|X|X|X\n1|1|1|1|",
        "X|X|X|X\n\nX|X|X|X\nX|X|X|X",
        "X|X|X|X\rX|X|X|X\rX|X|X|X\rX|X|X|X",
    };
    for (const std::string& text : cases) {
        // PrintToString shows line feeds and other control characters as escapes, so the failing
        // case can be told from the message.
        EXPECT_FALSE(SavedBoard::Read(text)) << testing::PrintToString(text);
    }
}

// The line is split at the line feed, which leaves the last field of row 0 as "2\r"; it must still
// read as 2.
TEST(SavedBoardTest, CarriageReturnsBeforeLineFeedsAreWhiteSpace) {
    const auto values = SavedBoard::Read("1|X|X|2\r\nX|X|X|X\r\nX|X|X|X\r\n3|X|X|X");
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0][0], 1);
    EXPECT_EQ((*values)[0][3], 2);
    EXPECT_EQ((*values)[3][0], 3);
}

TEST(SavedBoardTest, OnlyFieldsHoldingAPlayableValueBecomeTiles) {
    struct Case {
        std::string field;
        std::optional<int> value;
    };
    // Blanks around a number, one plus sign and leading zeros are accepted; blanks inside,
    // trailing characters and a second sign are not. 16 is the highest value kept and 17 the first
    // one dropped. Numbers too large for an int must also give an empty cell. The last case passes
    // its length, as the string would otherwise end before the null byte.
    const Case cases[] = {
        {"5", 5},
        {" 5 ", 5},
        {"+5", 5},
        {"\t7\r", 7},
        {"007", 7},
        {"1", 1},
        {"16", 16},
        {"X", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"5a", std::nullopt},
        {"1.5", std::nullopt},
        {"0x5", std::nullopt},
        {"5 5", std::nullopt},
        {"+-5", std::nullopt},
        {"- 5", std::nullopt},
        {"+", std::nullopt},
        {"0", std::nullopt},
        {"-0", std::nullopt},
        {"-3", std::nullopt},
        {"17", std::nullopt},
        {"2147483647", std::nullopt},
        {"2147483648", std::nullopt},
        {"-99999999999999999999", std::nullopt},
        {std::string("5\0", 2), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string text = "X|X|X|X\nX|X|" + c.field + "|X\nX|X|X|X\nX|X|X|X";
        const auto values = SavedBoard::Read(text);
        // The board itself must be accepted even when the field is bad, so that one damaged cell
        // does not cost the player the other fifteen.
        ASSERT_TRUE(values) << testing::PrintToString(c.field);
        EXPECT_EQ((*values)[1][2], c.value) << testing::PrintToString(c.field);
    }
}

}  // namespace
}  // namespace game2048
