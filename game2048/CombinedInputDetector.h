// Several direction sources behind one detector, so the controller still gets one per frame.
#pragma once

#include <vector>

#include "game2048/IInputDetector.h"
#include "platform/Behaviour.h"

namespace game2048 {

// Placed first on the controller's object, so the controller finds it before its members.
class CombinedInputDetector : public Behaviour, public IInputDetector {
  public:
    // Scene: the detectors asked, in order of precedence.
    std::vector<IInputDetector*> detectors;

    // Asks every detector, so each sees every frame the controller asks in (a swipe's press must
    // not be missed because a key went down in the same frame), and returns the first direction.
    std::optional<InputDirection> DetectInputDirection() override;
};

}  // namespace game2048
