// Tests of the tray deal.
#include "blockpuzzle/BP_BlockDeal.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

TEST(BP_BlockDealTest, DrawsShapeThenColourForEachSlotInOrder) {
    std::vector<std::pair<int, int>> calls;
    int next = 0;
    // The fake generator records its bounds and returns 0, 1, 2 and so on, so each dealt number
    // names the draw it came from: slot 1 holds {2, 3}, the third and fourth draws.
    BP_Range range = [&](int min, int maxExclusive) {
        calls.emplace_back(min, maxExclusive);
        return next++;
    };
    std::array<BP_BlockDeal, 3> deal = SpawnBlocks(19, 7, range);

    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{
                         {0, 19}, {0, 7}, {0, 19}, {0, 7}, {0, 19}, {0, 7}}));
    EXPECT_EQ(deal, (std::array<BP_BlockDeal, 3>{{{0, 1}, {2, 3}, {4, 5}}}));
}

TEST(BP_BlockDealTest, NeedsAShapeAndAColour) {
    BP_Range range = [](int min, int) { return min; };
    // A count of zero leaves nothing to draw from, so either one must throw; the other count stays
    // valid to isolate the cause.
    EXPECT_THROW(SpawnBlocks(0, 7, range), std::invalid_argument);
    EXPECT_THROW(SpawnBlocks(19, 0, range), std::invalid_argument);
}

}  // namespace
