// The first detector with a direction wins; the others are still asked.
#include "game2048/CombinedInputDetector.h"

namespace game2048 {

std::optional<InputDirection> CombinedInputDetector::DetectInputDirection() {
    std::optional<InputDirection> first;
    for (IInputDetector* detector : detectors) {
        const auto direction = detector->DetectInputDirection();
        if (!first) first = direction;
    }
    return first;
}

}  // namespace game2048
