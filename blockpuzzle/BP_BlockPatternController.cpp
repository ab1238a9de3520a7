// Grouped shape set operations.
#include "blockpuzzle/BP_BlockPatternController.h"

#include <stdexcept>
#include <string>

// Rebuilds the five groups from scratch and files shapes into them by 1-based cell count.
// ClearData has to run before the first AddData: while groups is empty, each group number throws.
void BP_BlockPatternController::ClearData(int /*numberGroup*/) {
    groups.assign(kNumberGroup, BP_BlockGroup{});
    for (int i = 0; i < kNumberGroup; ++i)
        groups[i].numberCell = i + 1;
}

void BP_BlockPatternController::AddData(int group, const BP_BlockPattern& pattern) {
    if (group < 1 || group > static_cast<int>(groups.size())) {
        throw std::out_of_range("BP_BlockPatternController::AddData: no group " +
                                std::to_string(group));
    }
    groups[group - 1].listBlockPattern.push_back(pattern);
}
