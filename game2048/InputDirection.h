// The four swipe directions a detector can report.
#pragma once

namespace game2048 {

enum class InputDirection { Left = 0, Right = 1, Top = 2, Bottom = 3 };

}  // namespace game2048
