// Feeds the touches of this frame and the game time to the touch classifier.
#include "game2048/ArrowKeysDetector.h"

#include <vector>

#include "platform/Engine.h"

namespace game2048 {

namespace {

// Each request translates the engine's current touches into the classifier's own types and passes
// them on with the game time and the minimum swipe duration. The classifier is a member, so the
// same one serves successive calls.
TouchSwipeClassifier::TouchPhase PhaseOf(TouchPhase phase) {
    using Phase = TouchSwipeClassifier::TouchPhase;
    switch (phase) {
        case TouchPhase::Began:
            return Phase::Began;
        case TouchPhase::Moved:
            return Phase::Moved;
        case TouchPhase::Stationary:
            return Phase::Stationary;
        case TouchPhase::Ended:
            return Phase::Ended;
        case TouchPhase::Canceled:
            return Phase::Canceled;
    }
    // Reached only by a value outside the named phases, which then counts as a cancelled touch.
    return Phase::Canceled;
}

}  // namespace

std::optional<InputDirection> ArrowKeysDetector::DetectInputDirection() {
    std::vector<TouchSwipeClassifier::Touch> frame;
    for (const Touch& touch : engine().input().touches)
        frame.push_back({PhaseOf(touch.phase), {touch.position.x, touch.position.y}});
    return touches.DetectTouchDirection(frame, engine().time(), tapInterval);
}

}  // namespace game2048
