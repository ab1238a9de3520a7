// The log ring: memory stays bounded however long nobody reads it.
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
