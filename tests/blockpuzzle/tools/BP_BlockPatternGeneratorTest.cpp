// Tests of the design-time shape generator.
#include "blockpuzzle/tools/BP_BlockPatternGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "blockpuzzle/BP_BlockShape.h"

namespace {

// Checks the steps that turn walks on a grid into block shapes: digit strings for the walks, the
// rectangle a walk covers, its text form, and SaveData, which groups the texts by cell count.
// Texts reduces a group to its strings, so the tests compare whole lists and the order in which
// shapes are filed counts too.
std::vector<std::string> Texts(const BP_BlockGroup& group) {
    std::vector<std::string> texts;
    for (const BP_BlockPattern& p : group.listBlockPattern)
        texts.push_back(p.text);
    return texts;
}

TEST(BP_BlockPatternGeneratorTest, WalksNeverStepStraightBack) {
    EXPECT_EQ(BP_BlockPatternGenerator::GenerateNextString(1),
              (std::vector<std::string>{"1", "2", "3", "4"}));
    // Three continuations follow a first step, so there are 4 * 3 = 12 walks; 13, 24, 31 and 42
    // are left out as reversals.
    EXPECT_EQ(BP_BlockPatternGenerator::GenerateNextString(2),
              (std::vector<std::string>{"11", "12", "14", "21", "22", "23", "32", "33", "34", "41",
                                        "43", "44"}));
    // Two more steps triple the number twice: 12 * 3 * 3 = 108.
    EXPECT_EQ(BP_BlockPatternGenerator::GenerateNextString(4).size(), 108u);
}

TEST(BP_BlockPatternGeneratorTest, WalkBecomesItsBoundingRectangle) {
    using D = DIRECTION;
    // One step covers two cells, the start and the end.
    EXPECT_EQ(BP_BlockPatternGenerator::ConvertToArray({D::LEFT}),
              (std::vector<std::vector<int>>{{1, 1}}));
    // Up, right, down, right: a walk that starts in the bottom-left corner.
    std::vector<std::vector<int>> rect =
        BP_BlockPatternGenerator::ConvertToArray({D::TOP, D::RIGHT, D::DOWN, D::RIGHT});
    // From (1, 0) the walk visits (0, 0), (0, 1), (1, 1) and (1, 2), so only (0, 2) stays 0.
    EXPECT_EQ(rect, (std::vector<std::vector<int>>{{1, 1, 0}, {1, 1, 1}}));
    EXPECT_EQ(BP_BlockPatternGenerator::GetBlockString(rect), "1-1-0\n1-1-1");
}

TEST(BP_BlockPatternGeneratorTest, SaveDataFilesEveryShapeUnderItsCellCount) {
    BP_BlockPatternController set;
    BP_BlockPatternGenerator::SaveData(set);

    ASSERT_EQ(set.groups.size(), 5u);
    // Turned shapes count separately. Of the 19 with four cells, the four turns of the T cannot be
    // walked, which leaves 15.
    const size_t counts[] = {1, 2, 6, 15, 42};
    for (int g = 0; g < 5; ++g) {
        EXPECT_EQ(set.groups[g].listBlockPattern.size(), counts[g]) << "group " << g + 1;
        for (const std::string& text : Texts(set.groups[g])) {
            EXPECT_EQ(std::count(text.begin(), text.end(), '1'), g + 1) << text;
        }
    }
    EXPECT_EQ(Texts(set.groups[0]), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Texts(set.groups[1]), (std::vector<std::string>{"1-1", "1\n1"}));
    EXPECT_EQ(Texts(set.groups[2]), (std::vector<std::string>{"1-1-1", "1-0\n1-1", "1-1\n1-0",
                                                              "1-1\n0-1", "1\n1\n1", "0-1\n1-1"}));

    // The square is traced first by a three-step walk; its four-step loops are dropped.
    auto count = [&](int g, const std::string& text) {
        // g is the number of cells, so group 4 is at index 3.
        std::vector<std::string> texts = Texts(set.groups[g - 1]);
        return std::count(texts.begin(), texts.end(), text);
    };
    EXPECT_EQ(count(4, "1-1\n1-1"), 1);
    // A closed four-step walk makes five visits but covers four cells, so it does not belong among
    // the five-cell shapes.
    EXPECT_EQ(count(5, "1-1\n1-1"), 0);
    // No single walk covers a T.
    EXPECT_EQ(count(4, "1-1-1\n0-1-0"), 0);
}

TEST(BP_BlockPatternGeneratorTest, GeneratedShapesReadInPlayFormOnceHyphensBecomeColons) {
    BP_BlockPatternController set;
    BP_BlockPatternGenerator::SaveData(set);
    for (const BP_BlockGroup& group : set.groups) {
        for (std::string text : Texts(group)) {
            // text is a copy, so the set keeps its hyphens; the line feeds between rows need no
            // change.
            std::replace(text.begin(), text.end(), '-', ':');
            BP_BlockShape shape = BP_BlockShape::Read(text);
            EXPECT_EQ(std::count(shape.value.begin(), shape.value.end(), 1), group.numberCell);
        }
    }
}

TEST(BP_BlockPatternGeneratorTest, SaveDataAgainGivesTheSameContent) {
    BP_BlockPatternController first;
    BP_BlockPatternGenerator::SaveData(first);
    // Starts from a filled set, so a second SaveData that appended instead of replacing would show
    // up as longer lists.
    BP_BlockPatternController second = first;
    BP_BlockPatternGenerator::SaveData(second);
    ASSERT_EQ(second.groups.size(), first.groups.size());
    for (size_t g = 0; g < first.groups.size(); ++g) {
        EXPECT_EQ(Texts(second.groups[g]), Texts(first.groups[g]));
    }
}

}  // namespace
