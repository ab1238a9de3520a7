// Board layout arithmetic.
#include "game2048/BoardLayout.h"

#include <algorithm>

#include "game2048/Globals.h"

namespace game2048 {

BoardLayout BoardLayout::Config(float screenW, float screenH, float spriteWidth) {
    constexpr float R = Globals::Rows;
    constexpr float C = Globals::Columns;
    constexpr float s = Globals::spacingConfig;
    BoardLayout layout;
    layout.screenW = screenW;
    layout.screenH = screenH;
    layout.cellSizeWidth = screenW * 0.75f / (s * (C - 1) + C);
    layout.cellSizeHeight = screenH * 0.6f / (s * (R - 1) + R);
    layout.cellSize = std::min(layout.cellSizeWidth, layout.cellSizeHeight);
    layout.spacing = layout.cellSize * s;
    // The top edge of the top row sits at 15 % of the height and the grid hangs down from it.
    layout.paddingBottom =
        screenH * 0.15f - layout.cellSize * (R - 0.5f) - layout.spacing * ((R + 1) * 0.5f);
    // Wider than high, the grid hanging from 15 % of the height would reach the bottom edge,
    // under the hint and the banner: it is centred instead, with the score beside it.
    if (screenW > screenH)
        layout.paddingBottom = -(layout.cellSize + layout.spacing) * (R - 1) * 0.5f;
    // Centres the columns on x = 0.
    layout.paddingLeft = -(layout.cellSize * (C * 0.5f - 0.5f)) - layout.spacing * ((C - 1) * 0.5f);
    layout.cellScale = layout.cellSize / spriteWidth;
    layout.boardSize = {layout.cellSize * C + layout.spacing * (C + 3),
                        layout.cellSize * R + layout.spacing * (R + 3)};
    // Depth 20 keeps the backdrop behind every cell.
    layout.boardPosition = {
        0,
        layout.paddingBottom + layout.cellSize * ((R - 1) * 0.5f) + layout.spacing * (R - 1) * 0.5f,
        20};
    return layout;
}

Vector3 BoardLayout::getCellPos(int row, int col, int ZIndex) const {
    return {paddingLeft + (cellSize + spacing) * col, paddingBottom + (cellSize + spacing) * row,
            col * 0.1f + ZIndex + row};
}

}  // namespace game2048
