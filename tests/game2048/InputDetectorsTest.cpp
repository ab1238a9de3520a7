// Tests of the direction detectors on engine input: the pointer on the wall clock, touches on
// game time, keys, and the combination that asks them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game2048/ArrowKeysDetector.h"
#include "game2048/CombinedInputDetector.h"
#include "game2048/KeyboardDetector.h"
#include "game2048/SwipeDetector.h"
#include "tests/support/TestWorld.h"

namespace game2048 {
namespace {

struct InputDetectorsTest : ::testing::Test {
    TestWorld world;
    Engine& engine = *world.engine;
    SceneObject& holder = engine.CreateObject("detectors");
    int64_t wallClock = 1767225600000;

    // One frame of game time; the wall clock moves by `wallMs`. The detector reads the input
    // of the last frame, as the controller does during it.
    void Frame(const FrameInput& input, int64_t wallMs = 16) {
        wallClock += wallMs;
        engine.RunFrame(input, TestWorld::kFrame, wallClock);
    }
    static FrameInput Pointer(bool pressed, bool released, Vec2 at) {
        FrameInput input;
        input.pointer = {pressed, pressed, released, at};
        return input;
    }
};

TEST_F(InputDetectorsTest, SwipeIsTimedOnTheWallClock) {
    auto& swipe = holder.Add<SwipeDetector>();
    struct Case {
        int64_t wallMs;  // from press to release, while the game clock moves 2 frames
        std::optional<InputDirection> direction;
    };
    for (const Case& c :
         {Case{2000, std::nullopt}, Case{500, InputDirection::Top}, Case{50, std::nullopt}}) {
        SCOPED_TRACE(c.wallMs);
        Frame(Pointer(true, false, {100, 100}));
        EXPECT_EQ(swipe.DetectInputDirection(), std::nullopt);
        Frame(Pointer(false, true, {120, 400}), c.wallMs);
        EXPECT_EQ(swipe.DetectInputDirection(), c.direction);
    }
}

TEST_F(InputDetectorsTest, TouchSwipeNeedsMoreThanTheTapIntervalOfGameTime) {
    auto& touches = holder.Add<ArrowKeysDetector>();
    touches.tapInterval = 0.1f;
    auto frame = [&](TouchPhase phase, Vec2 at) {
        FrameInput input;
        input.touches = {{0, at, phase}};
        Frame(input, 5000);  // the wall clock does not matter here
        return touches.DetectInputDirection();
    };
    EXPECT_EQ(frame(TouchPhase::Began, {500, 500}), std::nullopt);
    EXPECT_EQ(frame(TouchPhase::Ended, {100, 520}), std::nullopt);  // one frame: a tap
    frame(TouchPhase::Began, {500, 500});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(frame(TouchPhase::Stationary, {500, 500}), std::nullopt);
    EXPECT_EQ(frame(TouchPhase::Moved, {300, 450}), std::nullopt);
    EXPECT_EQ(frame(TouchPhase::Ended, {100, 400}), InputDirection::Left);
    frame(TouchPhase::Began, {500, 500});
    world.Frames(10);
    EXPECT_EQ(frame(TouchPhase::Canceled, {900, 500}), std::nullopt);
}

TEST_F(InputDetectorsTest, ArrowKeysAndWasdGiveDirections) {
    auto& keys = holder.Add<KeyboardDetector>();
    struct Case {
        std::vector<std::string> down;
        std::optional<InputDirection> direction;
    };
    const Case cases[] = {
        {{"left"}, InputDirection::Left},
        {{"a"}, InputDirection::Left},
        {{"right"}, InputDirection::Right},
        {{"d"}, InputDirection::Right},
        {{"up"}, InputDirection::Top},
        {{"w"}, InputDirection::Top},
        {{"down"}, InputDirection::Bottom},
        {{"s"}, InputDirection::Bottom},
        {{"back"}, std::nullopt},
        {{"q"}, std::nullopt},
        {{}, std::nullopt},
        {{"back", "s", "up"}, InputDirection::Bottom},
    };
    for (const Case& c : cases) {
        FrameInput input;
        input.keysDown = c.down;
        Frame(input);
        EXPECT_EQ(keys.DetectInputDirection(), c.direction) << c.down.size();
    }
}

TEST_F(InputDetectorsTest, CombinedDetectorAsksEveryDetectorAndReturnsTheFirstDirection) {
    auto& combined = holder.Add<CombinedInputDetector>();
    auto& keys = holder.Add<KeyboardDetector>();
    auto& swipe = holder.Add<SwipeDetector>();
    combined.detectors = {&keys, &swipe};
    // A key and a press in the same frame: the key's direction now, and the swipe still starts.
    FrameInput both = Pointer(true, false, {100, 100});
    both.keysDown = {"up"};
    Frame(both);
    EXPECT_EQ(combined.DetectInputDirection(), InputDirection::Top);
    Frame(Pointer(false, true, {400, 100}), 300);
    EXPECT_EQ(combined.DetectInputDirection(), InputDirection::Right);
    // Both at once: the first detector in the list wins.
    Frame(Pointer(true, false, {100, 100}));
    combined.DetectInputDirection();
    FrameInput release = Pointer(false, true, {400, 100});
    release.keysDown = {"down"};
    Frame(release, 300);
    EXPECT_EQ(combined.DetectInputDirection(), InputDirection::Bottom);
    Frame({});
    EXPECT_EQ(combined.DetectInputDirection(), std::nullopt);
}

}  // namespace
}  // namespace game2048
