// The log ring: memory stays bounded however long nobody reads it.
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TestWorld.h"

namespace {

TEST(LogRing, KeepsTheLatestLinesAndCountsTheDroppedOnes) {
    Log log;
    log.SetEcho(false);
    const size_t written = Log::kMaxLines * 3 + 7;
    for (size_t i = 0; i < written; ++i)
        log.Write("line " + std::to_string(i));
    EXPECT_EQ(log.TakeDropped(), written - Log::kMaxLines);
    auto lines = log.TakeLines();
    ASSERT_EQ(lines.size(), Log::kMaxLines);
    EXPECT_EQ(lines.front(), "line " + std::to_string(written - Log::kMaxLines));
    EXPECT_EQ(lines.back(), "line " + std::to_string(written - 1));

    // Taking empties the ring and the count.
    log.Write("after");
    EXPECT_EQ(log.TakeDropped(), 0u);
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"after"});
}

TEST(LogRing, CutsLongLinesBetweenCharacters) {
    Log log;
    log.SetEcho(false);
    // A two-byte character straddles the limit: the cut falls before it.
    std::string line = std::string(Log::kMaxLineBytes - 1, 'a') + "\xc3\xa9" + "tail";
    log.Write(line);
    log.Write(std::string(Log::kMaxLineBytes, 'b'));
    auto lines = log.TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(Log::kMaxLineBytes - 1, 'a') + " [cut]");
    EXPECT_EQ(lines[1], std::string(Log::kMaxLineBytes, 'b')) << "a line at the limit is whole";
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(LogFile, KeepsEveryLineWithinTwiceTheLimit) {
    TempDir dir;
    auto path = dir.path / "puzzleduo.log";
    std::ofstream(path) << "from the last run\n";
    Log log;
    log.SetEcho(false);
    ASSERT_TRUE(log.SetFile(path, 100));
    for (int i = 0; i < 50; ++i)
        log.Write("line " + std::to_string(i));
    // The file is appended to, started afresh at the limit, and the one before is kept.
    auto current = ReadLines(path);
    auto old = ReadLines(dir.path / "puzzleduo.log.old");
    EXPECT_LE(std::filesystem::file_size(path), 100u);
    EXPECT_LE(std::filesystem::file_size(dir.path / "puzzleduo.log.old"), 100u);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), "line 49");
    ASSERT_FALSE(old.empty());
    EXPECT_EQ(std::stoi(old.back().substr(5)) + 1, std::stoi(current.front().substr(5)))
        << "no line is lost between the two files";
    // The ring still has the lines for the headless `log` command.
    EXPECT_EQ(log.TakeLines().size(), 50u);
}

TEST(LogFile, AFolderThatCannotHoldItLeavesTheRing) {
    TempDir dir;
    Log log;
    log.SetEcho(false);
    EXPECT_FALSE(log.SetFile(dir.path / "missing" / "puzzleduo.log"));
    log.Write("still kept");
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"still kept"});
}

}  // namespace
