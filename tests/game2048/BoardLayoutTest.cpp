// Tests of the board layout against worked screens.
#include "game2048/BoardLayout.h"

#include <gtest/gtest.h>

namespace game2048 {
namespace {

// Checks how a screen size in world units becomes the cell size, spacing, paddings and backdrop of
// a 4 by 4 board. Config works out the layout, and getCellPos then places cells from it, with row
// 0 lowest. Expected values are rounded to four decimals, which this tolerance absorbs.
constexpr float kTolerance = 1e-4f;

TEST(BoardLayoutTest, PortraitAndSquareScreens) {
    struct Case {
        float screenW, screenH;
        float cellSizeWidth, cellSizeHeight, cellSize, paddingBottom, paddingLeft;
    };
    // The smaller of the two candidate sizes wins: the width in the first case, the height in the
    // second. The left padding is one and a half steps of 1.1 cells: 0.9811 * 1.65 = 1.6188.
    const Case cases[] = {
        {5.625f, 10, 0.9811f, 1.3953f, 0.9811f, -2.1791f, -1.6188f},
        {10, 10, 1.7442f, 1.3953f, 1.3953f, -3.7326f, -2.3023f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenW);
        const BoardLayout layout = BoardLayout::Config(c.screenW, c.screenH, 1);
        EXPECT_NEAR(layout.cellSizeWidth, c.cellSizeWidth, kTolerance);
        EXPECT_NEAR(layout.cellSizeHeight, c.cellSizeHeight, kTolerance);
        EXPECT_NEAR(layout.cellSize, c.cellSize, kTolerance);
        EXPECT_NEAR(layout.spacing, c.cellSize * 0.1f, kTolerance);
        EXPECT_NEAR(layout.paddingBottom, c.paddingBottom, kTolerance);
        EXPECT_NEAR(layout.paddingLeft, c.paddingLeft, kTolerance);
        // Columns centred on x = 0.
        EXPECT_NEAR(layout.getCellPos(2, 0, 0).x, -layout.getCellPos(2, 3, 0).x, kTolerance);
    }
}

TEST(BoardLayoutTest, LandscapeCentresTheGridSoItStaysClearOfTheBottomEdge) {
    const BoardLayout layout = BoardLayout::Config(17.7778f, 10, 1);
    EXPECT_NEAR(layout.cellSize, 1.3953f, kTolerance) << "the height still sets the size";
    // Opposite rows mirror each other around y = 0. The backdrop is 1.3953 * 4.7 = 6.558 high, so
    // its lower edge lies at about -3.279.
    EXPECT_NEAR(layout.getCellPos(0, 0, 0).y, -layout.getCellPos(3, 0, 0).y, kTolerance);
    EXPECT_NEAR(layout.boardPosition.y, 0, kTolerance);
    // Backdrop included, the grid ends well above the bottom band where hint and banner go.
    EXPECT_GT(layout.boardPosition.y - layout.boardSize.y / 2, -3.5f);
}

TEST(BoardLayoutTest, PortraitBackdropCellsAndScale) {
    const BoardLayout layout = BoardLayout::Config(5.625f, 10, 0.5f);
    EXPECT_NEAR(layout.cellScale, 0.9811f / 0.5f, kTolerance);
    // Four cells and seven spacings of a tenth: 0.9811 * 4.7 = 4.6112.
    EXPECT_NEAR(layout.boardSize.x, 4.6112f, kTolerance);
    EXPECT_NEAR(layout.boardSize.y, 4.6112f, kTolerance);
    EXPECT_NEAR(layout.boardPosition.x, 0, kTolerance);
    // Midway between rows 1 and 2: -2.1791 + 1.5 * 1.0792 = -0.5603.
    EXPECT_NEAR(layout.boardPosition.y, -0.5603f, kTolerance);
    EXPECT_NEAR(layout.boardPosition.z, 20, kTolerance);

    const Vector3 bottomLeft = layout.getCellPos(0, 0, 0);
    EXPECT_NEAR(bottomLeft.x, -1.6188f, kTolerance);
    EXPECT_NEAR(bottomLeft.y, -2.1791f, kTolerance);
    EXPECT_NEAR(bottomLeft.z, 0, kTolerance);
    const Vector3 topRight = layout.getCellPos(3, 3, 0);
    EXPECT_NEAR(topRight.x, 1.6188f, kTolerance);
    EXPECT_NEAR(topRight.y, 1.0585f, kTolerance);
    // Depth is the row plus a tenth of the column plus the last argument, so (1, 2, 5) below gives
    // 1 + 0.2 + 5 = 6.2.
    EXPECT_NEAR(topRight.z, 3.3f, kTolerance);
    EXPECT_NEAR(layout.getCellPos(1, 2, 5).z, 6.2f, kTolerance);
}

}  // namespace
}  // namespace game2048
