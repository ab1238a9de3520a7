// The grouped shape set: shapes filed by their number of filled cells (1 to 5).
#pragma once

#include <vector>

#include "blockpuzzle/BP_BlockGroup.h"
#include "blockpuzzle/BP_BlockPattern.h"

class BP_BlockPatternController {
  public:
    static constexpr int kNumberGroup = 5;

    std::vector<BP_BlockGroup> groups;

    // Always makes five groups; the argument is kept for callers that pass a count.
    void ClearData(int numberGroup);
    // group is the 1-based cell count; throws std::out_of_range outside 1..groups.size().
    void AddData(int group, const BP_BlockPattern& pattern);
};
