// Swipe timing and angle classes.
#include "game2048/SwipeClassifier.h"

#include <cmath>

namespace game2048 {

std::optional<InputDirection> SwipeClassifier::DetectInputDirection(bool buttonDown, bool buttonUp,
                                                                    Vector2 pointer,
                                                                    Clock::time_point now) {
    if (state == State::SwipeNotStarted) {
        if (buttonDown) {
            timeSwipeStarted = now;
            state = State::SwipeStarted;
            startPoint = pointer;
        }
        return std::nullopt;
    }
    if (!buttonUp) return std::nullopt;
    const Clock::duration elapsed = now - timeSwipeStarted;
    state = State::SwipeNotStarted;
    if (elapsed < minSwipeDuration || elapsed > maxSwipeDuration) return std::nullopt;
    return Classify({pointer.x - startPoint.x, pointer.y - startPoint.y});
}

InputDirection SwipeClassifier::Classify(Vector2 d) {
    // Comparing the components instead of computing degrees keeps the boundary angles exact:
    // 45 and 315 degrees are Right, 135 Top, 225 Left.
    const float ay = std::abs(d.y);
    if (d.x >= ay) return InputDirection::Right;
    if (d.y >= 0) return -d.x > d.y ? InputDirection::Left : InputDirection::Top;
    return -d.x >= ay ? InputDirection::Left : InputDirection::Bottom;
}

}  // namespace game2048
