// Board layout of the 2048 game: cell size, gaps and cell positions from the visible world size.
#pragma once

#include "game2048/Vector.h"

namespace game2048 {

// All lengths in world units. Cell positions are relative to the controller, which the scene
// keeps at the world origin.
struct BoardLayout {
    float screenW = 0;
    float screenH = 0;
    // The cell size at which the columns fill 75 % of the width, and the rows 60 % of the height.
    float cellSizeWidth = 0;
    float cellSizeHeight = 0;
    float cellSize = 0;
    float spacing = 0;
    // Centre of row 0 and of column 0.
    float paddingBottom = 0;
    float paddingLeft = 0;
    // Scale that makes the cell sprite cellSize wide.
    float cellScale = 0;
    // The backdrop: the cells and their gaps with a margin of two gaps on every side.
    Vector2 boardSize;
    Vector3 boardPosition;

    // Landscape screens centre the grid vertically. spriteWidth: width of the background cell
    // sprite's bounds, in the sprite's own units.
    static BoardLayout Config(float screenW, float screenH, float spriteWidth);

    // Depth grows by 1 per row and 0.1 per column.
    Vector3 getCellPos(int row, int col, int ZIndex) const;
};

}  // namespace game2048
