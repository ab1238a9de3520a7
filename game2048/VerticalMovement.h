// The two vertical move directions of the grid.
#pragma once

namespace game2048 {

// Row 0 is the bottom row, so Top slides toward row Rows - 1.
enum class VerticalMovement { Top = 0, Bottom = 1 };

}  // namespace game2048
