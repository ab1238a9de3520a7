// Feeds the pointer of this frame and the wall clock to the swipe classifier.
#include "game2048/SwipeDetector.h"

#include <chrono>

#include "platform/Engine.h"

namespace game2048 {

std::optional<InputDirection> SwipeDetector::DetectInputDirection() {
    const FrameInput::Pointer& pointer = engine().input().pointer;
    const SwipeClassifier::Clock::time_point now{std::chrono::milliseconds(engine().wallClockMs())};
    return swipe.DetectInputDirection(pointer.pressed, pointer.released,
                                      {pointer.position.x, pointer.position.y}, now);
}

}  // namespace game2048
