// Swipe decisions from the touch list: the larger axis of a touch's travel gives the direction.
#pragma once

#include <optional>
#include <span>

#include "game2048/InputDirection.h"
#include "game2048/Vector.h"

namespace game2048 {

// Fed once per frame with the touches of the frame; the ArrowKeysDetector behaviour only reads
// input and hands it over.
class TouchSwipeClassifier {
  public:
    enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
    struct Touch {
        TouchPhase phase = TouchPhase::Began;
        Vector2 position;  // pixels, y up
    };

    // The first ended touch in the list that lasted longer than tapInterval seconds and
    // travelled more along one axis than the other decides. time is the game time in seconds.
    std::optional<InputDirection> DetectTouchDirection(std::span<const Touch> touches, float time,
                                                       float tapInterval);

  private:
    // One set for every finger: a touch that begins overwrites those of a touch still down.
    Vector2 _startPressPosition;
    Vector2 _endPressPosition;
    float _buttonDownPhaseStart = 0;
};

}  // namespace game2048
