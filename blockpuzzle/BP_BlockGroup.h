// The shapes of one cell count in the grouped set.
#pragma once

#include <cstdint>
#include <vector>

#include "blockpuzzle/BP_BlockPattern.h"

struct BP_BlockGroup {
    std::int32_t numberCell = 0;
    std::vector<BP_BlockPattern> listBlockPattern;
};
