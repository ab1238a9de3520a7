// Design-time generator of every shape of one to five cells that one walk over the grid traces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "blockpuzzle/BP_BlockPatternController.h"

enum class DIRECTION : std::int32_t { LEFT = 1, TOP = 2, RIGHT = 3, DOWN = 4 };

class BP_BlockPatternGenerator {
  public:
    // Replaces the content of blockPatterns with the generated shapes, in generator form,
    // each filed under its cell count. Running it again yields the same content and order.
    static void SaveData(BP_BlockPatternController& blockPatterns);
    // All walks of depth steps (digits 1 to 4) that never step straight back, in fixed order.
    static std::vector<std::string> GenerateNextString(int depth);
    // The bounding rectangle of the cells the walk visits: visited 1, others 0.
    static std::vector<std::vector<int>> ConvertToArray(const std::vector<DIRECTION>& directions);
    // Generator-form text: rows joined by line feeds, cells by "-".
    static std::string GetBlockString(const std::vector<std::vector<int>>& data);
};
