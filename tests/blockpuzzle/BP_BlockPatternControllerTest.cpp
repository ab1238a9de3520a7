// Tests of the grouped shape set.
#include "blockpuzzle/BP_BlockPatternController.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(BP_BlockPatternControllerTest, ClearDataAlwaysMakesFiveNumberedGroups) {
    BP_BlockPatternController set;
    set.ClearData(3);
    // The pattern put in group 2 lets the second ClearData show that old entries are dropped. The
    // differing arguments, 3 and 7, show that the number of groups does not depend on them.
    set.AddData(2, BP_BlockPattern("1-1"));
    set.ClearData(7);
    ASSERT_EQ(set.groups.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(set.groups[i].numberCell, i + 1);
        EXPECT_TRUE(set.groups[i].listBlockPattern.empty());
    }
    EXPECT_THROW(set.AddData(6, BP_BlockPattern("1")), std::out_of_range);
    EXPECT_THROW(set.AddData(0, BP_BlockPattern("1")), std::out_of_range);
}

}  // namespace
