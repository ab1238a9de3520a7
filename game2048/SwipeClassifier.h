// Swipe decisions of the primary pointer: timing on the wall clock and the angle classes.
#pragma once

#include <chrono>
#include <optional>

#include "game2048/InputDirection.h"
#include "game2048/Vector.h"

namespace game2048 {

// Fed once per frame with the pointer's state; the SwipeDetector behaviour only reads input and
// hands it over.
class SwipeClassifier {
  public:
    using Clock = std::chrono::system_clock;
    enum class State { SwipeNotStarted = 0, SwipeStarted = 1 };

    // buttonDown and buttonUp: the primary button went down or up in this frame. pointer is in
    // pixels, y up. Every release ends a swipe; a press during a swipe is ignored.
    std::optional<InputDirection> DetectInputDirection(bool buttonDown, bool buttonUp,
                                                       Vector2 pointer, Clock::time_point now);

    // The direction of a swipe by its counterclockwise angle from the positive x axis: Right
    // from 315 to 45 degrees, Top above 45 up to 135, Left above 135 up to 225, Bottom
    // between. No travel counts as 0 degrees, so Right.
    static InputDirection Classify(Vector2 d);

  private:
    State state = State::SwipeNotStarted;
    Vector2 startPoint;
    Clock::time_point timeSwipeStarted;
    // Both bounds count as a swipe.
    Clock::duration maxSwipeDuration = std::chrono::seconds(1);
    Clock::duration minSwipeDuration = std::chrono::milliseconds(100);
};

}  // namespace game2048
