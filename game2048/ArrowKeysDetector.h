// Direction input from the touch list; despite its name it reads touches, not keys.
#pragma once

#include "game2048/IInputDetector.h"
#include "game2048/TouchSwipeClassifier.h"
#include "platform/Behaviour.h"

namespace game2048 {

class ArrowKeysDetector : public Behaviour, public IInputDetector {
  public:
    // Minimum duration of a touch that counts as a swipe, in seconds of game time.
    float tapInterval = 0;

    std::optional<InputDirection> DetectInputDirection() override;

  private:
    TouchSwipeClassifier touches;
};

}  // namespace game2048
