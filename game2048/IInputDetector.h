// What the 2048 controller asks once per frame for a direction.
#pragma once

#include <optional>

#include "game2048/InputDirection.h"

namespace game2048 {

class IInputDetector {
  public:
    virtual ~IInputDetector() = default;
    // A direction when a swipe was completed in this frame, otherwise none.
    virtual std::optional<InputDirection> DetectInputDirection() = 0;
};

}  // namespace game2048
