// Tests of the play-form shape reader.
#include "blockpuzzle/BP_BlockShape.h"

#include <gtest/gtest.h>

namespace {

// The expected cells are listed row by row, so value holds row * col numbers.
struct ReadCase {
    const char* name;
    std::string text;
    int row;
    int col;
    std::vector<int> value;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure message.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class BP_BlockShapeReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(BP_BlockShapeReadTest, ReadsRowsColumnsAndCells) {
    const ReadCase& c = GetParam();
    BP_BlockShape shape = BP_BlockShape::Read(c.text);
    EXPECT_EQ(shape.row, c.row);
    EXPECT_EQ(shape.col, c.col);
    EXPECT_EQ(shape.value, c.value);
}

// The first row sets the width: in "1:0\n1:1:1" it is 2, so the third value of the second row is
// dropped and the cells are {1, 0, 1, 1}. Empty border rows and columns are kept, because trimming
// them would shift the shape against its anchor cell.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BP_BlockShapeReadTest,
    testing::Values(ReadCase{"SingleCell", "1", 1, 1, {1}},
                    ReadCase{"EmptyTopLeftStaysInRectangle", "0:1\n1:1", 2, 2, {0, 1, 1, 1}},
                    ReadCase{"EmptyBorderRowCounts", "0:0\n1:1", 2, 2, {0, 0, 1, 1}},
                    ReadCase{"LongerRowCutToFirstRow", "1:0\n1:1:1", 2, 2, {1, 0, 1, 1}},
                    ReadCase{"WhiteSpaceAndCarriageReturn", " 1 :0\r\n1: 1\r", 2, 2, {1, 0, 1, 1}},
                    ReadCase{"Column", "1\n1\n1", 3, 1, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    std::string text;
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.name;
}

class BP_BlockShapeRejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(BP_BlockShapeRejectTest, ThrowsPatternError) {
    EXPECT_THROW(BP_BlockShape::Read(GetParam().text), BP_PatternError);
}

// A longer later row is cut, but a shorter one is an error, as it would leave cells without a
// value. A line feed at the end opens one more row with nothing in it, so text must be passed
// without one. The case names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Malformed, BP_BlockShapeRejectTest,
                         testing::Values(RejectCase{"Empty", ""},
                                         RejectCase{"GeneratorForm", "1-1"},
                                         RejectCase{"RowShorterThanFirst", "1:1\n1"},
                                         RejectCase{"TrailingLineFeedIsABlankRow", "1:1\n"},
                                         RejectCase{"NotANumber", "1:x"},
                                         RejectCase{"EmptyCell", "1::1"},
                                         RejectCase{"ValueOtherThanZeroOrOne", "1:2"},
                                         RejectCase{"NoFilledCell", "0:0\n0:0"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
