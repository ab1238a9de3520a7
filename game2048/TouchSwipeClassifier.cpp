// Touch-list swipe decisions.
#include "game2048/TouchSwipeClassifier.h"

#include <cmath>

namespace game2048 {

std::optional<InputDirection> TouchSwipeClassifier::DetectTouchDirection(
    std::span<const Touch> touches, float time, float tapInterval) {
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            _startPressPosition = touch.position;
            _endPressPosition = touch.position;
            _buttonDownPhaseStart = time;
        }
        if (touch.phase == TouchPhase::Moved) _endPressPosition = touch.position;
        if (touch.phase == TouchPhase::Ended && time - _buttonDownPhaseStart > tapInterval) {
            _endPressPosition = touch.position;
            // The travel itself, not its normalised form: the axis comparison is the same and
            // an exact diagonal cannot be tipped by rounding.
            const float x = _endPressPosition.x - _startPressPosition.x;
            const float y = _endPressPosition.y - _startPressPosition.y;
            if (std::abs(x) > std::abs(y)) {
                return x < 0 ? InputDirection::Left : InputDirection::Right;
            }
            if (std::abs(x) < std::abs(y)) {
                return y < 0 ? InputDirection::Bottom : InputDirection::Top;
            }
            // An exact diagonal or no travel: let the next touch decide.
        }
    }
    return std::nullopt;
}

}  // namespace game2048
