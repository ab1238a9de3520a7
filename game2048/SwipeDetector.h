// Direction input from the primary pointer (mouse button, or the first finger).
#pragma once

#include "game2048/IInputDetector.h"
#include "game2048/SwipeClassifier.h"
#include "platform/Behaviour.h"

namespace game2048 {

// Times the swipe on the wall clock, as the player's finger is timed, not the game clock.
class SwipeDetector : public Behaviour, public IInputDetector {
  public:
    std::optional<InputDirection> DetectInputDirection() override;

  private:
    SwipeClassifier swipe;
};

}  // namespace game2048
