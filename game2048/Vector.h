// Plain points for the layout and input code, so it needs no engine types.
#pragma once

namespace game2048 {

struct Vector2 {
    float x = 0;
    float y = 0;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

}  // namespace game2048
