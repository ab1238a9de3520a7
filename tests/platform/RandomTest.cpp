/*
 * Checks the seeded generator and DrawBelow against pinned sequences, the ends of their ranges and
 * the evenness of the draws. Each test fixes its own seed, so a failure repeats exactly.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

// A seed must replay the same on every standard library, so the draws are pinned to numbers.
TEST(RandomTest, ASeedDrawsTheSameNumbersEverywhere) {
    Random random(1);
    std::vector<int> pieces;
    for (int i = 0; i < 8; ++i)
        pieces.push_back(random.Range(0, 38));
    EXPECT_EQ(pieces, (std::vector<int>{30, 22, 32, 12, 0, 35, 22, 13}));
    // The float comes from the same generator after the eight integer draws, so a change in how
    // many raw numbers those consume shifts it too.
    EXPECT_FLOAT_EQ(random.Range(0.0f, 1.0f), 0.569847107f);

    std::minstd_rand cells(7);
    std::vector<uint64_t> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(DrawBelow(cells, 4));
    EXPECT_EQ(draws, (std::vector<uint64_t>{0, 1, 1, 0, 0, 1, 1, 0}));
}

TEST(RandomTest, DrawsStayInTheirRangeAtItsEnds) {
    Random random(3);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, does not fit an int. The upper end of an integer
        // range is exclusive, so -5 to -4 can only give -5.
        const int wide = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const int one = random.Range(-5, -4);
        EXPECT_EQ(one, -5);
        const float unit = random.Range(-2.0f, 2.0f);
        EXPECT_GE(unit, -2.0f);
        EXPECT_LE(unit, 2.0f);
    }
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(1.5f, 1.0f), 1.5f);
}

TEST(RandomTest, EveryValueOfASmallRangeComesUpAboutEquallyOften) {
    std::minstd_rand generator(11);
    std::vector<int> counts(7);
    for (int i = 0; i < 70000; ++i)
        ++counts[DrawBelow(generator, 7)];
    for (int count : counts) {
        // 70000 draws over 7 values average 10000 each; the bounds allow 5 percent either way.
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
}
