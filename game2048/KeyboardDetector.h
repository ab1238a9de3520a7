// Direction input from the keyboard: the arrow keys and W, A, S, D, for desktop play.
#pragma once

#include "game2048/IInputDetector.h"
#include "platform/Behaviour.h"

namespace game2048 {

class KeyboardDetector : public Behaviour, public IInputDetector {
  public:
    // The first direction key that went down in this frame.
    std::optional<InputDirection> DetectInputDirection() override;
};

}  // namespace game2048
