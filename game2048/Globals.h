// Grid size and animation constants shared by the whole 2048 game.
#pragma once

namespace game2048 {

struct Globals {
    static constexpr int Rows = 4;
    static constexpr int Columns = 4;
    // Gap between cells as a fraction of the cell size.
    static constexpr float spacingConfig = 0.1f;
    // Seconds of every tile tween and of the pause before a new tile is placed.
    static constexpr float AnimationDuration = 0.05f;
};

}  // namespace game2048
