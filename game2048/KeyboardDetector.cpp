// Key names are those of the frame input: "left", "right", "up", "down" and lower-case letters.
#include "game2048/KeyboardDetector.h"

#include <string>

#include "platform/Engine.h"

namespace game2048 {

namespace {

std::optional<InputDirection> DirectionOfKey(const std::string& key) {
    if (key == "left" || key == "a") return InputDirection::Left;
    if (key == "right" || key == "d") return InputDirection::Right;
    if (key == "up" || key == "w") return InputDirection::Top;
    if (key == "down" || key == "s") return InputDirection::Bottom;
    return std::nullopt;
}

}  // namespace

std::optional<InputDirection> KeyboardDetector::DetectInputDirection() {
    for (const std::string& key : engine().input().keysDown)
        if (auto direction = DirectionOfKey(key)) return direction;
    return std::nullopt;
}

}  // namespace game2048
