// One tile of the 2048 grid.
#pragma once

namespace game2048 {

// Handle is whatever the presentation uses to reach the tile's scene object; the rules only
// carry it from cell to cell and into the movement records.
template <class Handle>
struct Item {
    int Value = 1;
    // The cell the tile was created in; moves leave these alone.
    int Row = 0;
    int Column = 0;
    Handle GO{};
    // Set when the tile absorbed a neighbour in the current move, so it absorbs nothing more.
    bool WasJustDuplicated = false;
};

}  // namespace game2048
