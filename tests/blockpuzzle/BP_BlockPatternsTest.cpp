// Tests of the shape list reader and of the shipped play list.
#include "blockpuzzle/BP_BlockPatterns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "blockpuzzle/BP_BlockShape.h"
#include "blockpuzzle/BP_Board.h"

namespace {

std::vector<std::string> Texts(const BP_BlockPatterns& patterns) {
    std::vector<std::string> texts;
    for (const BP_BlockPattern& p : patterns.blockPatterns)
        texts.push_back(p.text);
    return texts;
}

TEST(BP_BlockPatternsTest, EntriesAreBlankLineSeparatedRowsInPlayForm) {
    // The input mixes both line endings, comments, repeated blank lines, a line of spaces and a
    // last row without a line feed. Rows come back joined by a bare line feed.
    BP_BlockPatterns patterns = BP_BlockPatterns::Load(
        "# comment\r\n\r\n1\r\n\r\n\r\n1:0\r\n1:1\r\n   \r\n# another\n0:1:1\n1:1:0");
    EXPECT_EQ(Texts(patterns), (std::vector<std::string>{"1", "1:0\n1:1", "0:1:1\n1:1:0"}));
}

TEST(BP_BlockPatternsTest, BadEntryIsNamedWithItsNumberAndLine) {
    try {
        BP_BlockPatterns::Load("1\n\n1:1\n\n# third\n1:1\n1\n");
        FAIL() << "no error";
    } catch (const BP_PatternError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("entry 3"), std::string::npos) << what;
        EXPECT_NE(what.find("line 6"), std::string::npos) << what;
    }
}

TEST(BP_BlockPatternsTest, ListWithoutEntryIsAnError) {
    EXPECT_THROW(BP_BlockPatterns::Load(""), BP_PatternError);
    EXPECT_THROW(BP_BlockPatterns::Load("# only a comment\n\n"), BP_PatternError);
}

TEST(BP_BlockPatternsTest, ShippedPlayListReadsAndHoldsNoDuplicate) {
    // Binary mode passes the bytes to Load unchanged, carriage returns included.
    std::ifstream file(BP_DATA_DIR "/blockpatterns.txt", std::ios::binary);
    ASSERT_TRUE(file) << "cannot open the shipped play list";
    std::stringstream text;
    text << file.rdbuf();
    BP_BlockPatterns patterns = BP_BlockPatterns::Load(text.str());

    std::vector<std::string> texts = Texts(patterns);
    // A set drops repeats, so equal sizes mean that no text occurs twice.
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size());
    BP_Board empty;
    // Read throws on a malformed entry, and a shape too large for the board finds no place even on
    // an empty one.
    for (const std::string& t : texts) {
        EXPECT_TRUE(empty.isBlockAvailable(BP_BlockShape::Read(t))) << t;
    }
    // The classic set: one single cell, eight lines, two squares, eight corners.
    EXPECT_EQ(texts.size(), 19u);
}

}  // namespace
