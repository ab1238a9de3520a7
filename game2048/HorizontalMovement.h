// The two horizontal move directions of the grid.
#pragma once

namespace game2048 {

enum class HorizontalMovement { Left = 0, Right = 1 };

}  // namespace game2048
