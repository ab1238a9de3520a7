// Test of the piece cell pulse: it grows, shrinks, and then the cell is gone.
#include "blockpuzzle/BP_BlockCellController.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "tests/support/TestWorld.h"

namespace {

SceneObject& PulsingCell(TestWorld& world) {
    SceneObject& cell = world.engine->CreateObject("cell");
    cell.localScale = {0.5f, 0.5f, 1};
    auto& pulse = cell.Add<BP_BlockCellController>();
    pulse.timeScaleDown = 0.09f;  // growing for six frames, at speedScaleUp
    pulse.speedScaleUp = 3.0f;
    pulse.timeScaleUp = 0.04f;  // shrinking for three frames, at speedScaleDown
    pulse.speedScaleDown = 6.0f;
    pulse.Init();
    cell.localScale = {2, 2, 2};
    pulse.Scaling();  // starts from the recorded scale
    return cell;
}

TEST(BP_BlockCellControllerTest, PulseGrowsForTimeScaleDownShrinksForTimeScaleUpThenEnds) {
    TestWorld world;
    SceneObject& cell = PulsingCell(world);
    EXPECT_EQ(cell.localScale, (Vec3{0.5f, 0.5f, 1}));

    world.Frames(6);  // growing by 3 a second
    EXPECT_NEAR(cell.localScale.x, 0.8f, 1e-4);
    EXPECT_NEAR(cell.localScale.z, 1.3f, 1e-4);
    world.Frames(3);  // shrinking by 6 a second
    EXPECT_NEAR(cell.localScale.x, 0.5f, 1e-4);
    EXPECT_NE(world.engine->FindObject("cell"), nullptr);
    world.Frames(1);
    EXPECT_EQ(world.engine->FindObject("cell"), nullptr);
}

TEST(BP_BlockCellControllerTest, PulseRunsEveryFrameWhereFramesRunOnlyWhenDue) {
    TestWorld world;
    PulsingCell(world);
    world.FramesWhenDue(1);
    EXPECT_EQ(world.engine->FindObject("cell"), nullptr);
}

}  // namespace
