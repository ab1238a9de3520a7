// Tests of the pointer swipe: its time window and its angle classes.
#include "game2048/SwipeClassifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace game2048 {
namespace {

using namespace std::chrono_literals;
using Clock = SwipeClassifier::Clock;

// Drives the classifier with made-up times and positions, so no test waits or depends on the real
// clock. A press stores the start, and the release turns the time and the vector between the two
// into a direction or nothing. The tests cover the time window, presses and releases out of order,
// and the split of the circle into four classes, with y pointing up. Classify is also called
// directly, as it needs no press.
const Clock::time_point kStart = Clock::time_point(1'700'000'000s);

// A press at `from`, a frame without buttons, and a release at `to` after `duration`.
std::optional<InputDirection> Swipe(SwipeClassifier& detector, Vector2 from, Vector2 to,
                                    Clock::duration duration, Clock::time_point start = kStart) {
    // Neither the press nor the frame in between may give a direction; only the release does.
    EXPECT_FALSE(detector.DetectInputDirection(true, false, from, start));
    EXPECT_FALSE(detector.DetectInputDirection(false, false, to, start + duration / 2));
    return detector.DetectInputDirection(false, true, to, start + duration);
}

// Both ends of the window count: 100 ms and 1000 ms give a direction, 99 ms and 1001 ms do not.
// The second swipe begins 10 s later on the same detector. If a refused release left the old start
// in place, that swipe would seem to last over 10 s and give nothing.
TEST(SwipeClassifierTest, OnlySwipesFrom100MillisecondsTo1SecondCount) {
    struct Case {
        Clock::duration duration;
        bool counts;
    };
    for (const Case& c :
         {Case{50ms, false}, Case{99ms, false}, Case{100ms, true}, Case{500ms, true},
          Case{1000ms, true}, Case{1001ms, false}, Case{2s, false}}) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::milliseconds>(c.duration).count());
        SwipeClassifier detector;
        const auto first = Swipe(detector, {0, 0}, {0, 200}, c.duration);
        EXPECT_EQ(first, c.counts ? std::optional(InputDirection::Top) : std::nullopt);
        // Every release ends the swipe, so the next press starts afresh.
        EXPECT_EQ(Swipe(detector, {0, 0}, {-200, 0}, 300ms, kStart + 10s), InputDirection::Left);
    }
}

TEST(SwipeClassifierTest, PressDuringASwipeIsIgnored) {
    SwipeClassifier detector;
    EXPECT_FALSE(detector.DetectInputDirection(true, false, {0, 0}, kStart));
    // Had this press replaced the first, the vector would be (-1000, -100) and the answer Left
    // instead of Bottom.
    EXPECT_FALSE(detector.DetectInputDirection(true, false, {1000, 0}, kStart + 200ms));
    // Measured from the first press: from (0, 0) and 500 ms long.
    EXPECT_EQ(detector.DetectInputDirection(false, true, {0, -100}, kStart + 500ms),
              InputDirection::Bottom);
}

TEST(SwipeClassifierTest, ReleaseWithoutPressGivesNothing) {
    SwipeClassifier detector;
    EXPECT_FALSE(detector.DetectInputDirection(false, true, {0, 0}, kStart));
    // The second release comes 500 ms after the first, within the window, so it would give Right
    // if the first had been stored as a start.
    EXPECT_FALSE(detector.DetectInputDirection(false, true, {100, 0}, kStart + 500ms));
}

// There is no least distance: a press held in place for a valid time still gives a direction.
TEST(SwipeClassifierTest, StandingStillCountsAsRight) {
    SwipeClassifier detector;
    EXPECT_EQ(Swipe(detector, {40, 40}, {40, 40}, 500ms), InputDirection::Right);
}

TEST(SwipeClassifierTest, BoundaryAnglesAndStraightSwipes) {
    struct Case {
        Vector2 d;
        InputDirection direction;
    };
    // The diagonals use equal whole numbers, so they lie exactly on a boundary. 45 and 315 degrees
    // belong to Right, 135 to Top and 225 to Left, which leaves Bottom without a boundary of its
    // own. The pairs of 100 and 101 lie just beside each boundary.
    const Case cases[] = {
        {{1, 0}, InputDirection::Right},
        {{0, 1}, InputDirection::Top},
        {{-1, 0}, InputDirection::Left},
        {{0, -1}, InputDirection::Bottom},
        {{0, 0}, InputDirection::Right},
        {{1, 1}, InputDirection::Right},  // 45
        {{-1, 1}, InputDirection::Top},
        {{-1, -1}, InputDirection::Left},  // 135, 225
        {{1, -1}, InputDirection::Right},
        {{3, 3}, InputDirection::Right},  // 315, 45
        {{-7, 7}, InputDirection::Top},
        {{-7, -7}, InputDirection::Left},  // 135, 225
        {{7, -7}, InputDirection::Right},
        {{100, 101}, InputDirection::Top},  // 315, 45+
        {{-101, 100}, InputDirection::Left},
        {{-101, -100}, InputDirection::Left},  // 135+, 225-
        {{-100, -101}, InputDirection::Bottom},
        {{100, -101}, InputDirection::Bottom},  // 225+, 315-
        {{101, -100}, InputDirection::Right},   // 315+
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwipeClassifier::Classify(c.d), c.direction) << c.d.x << "," << c.d.y;
    }
}

// The angle classes as stated, in degrees, for comparison away from the boundaries.
InputDirection ByDegrees(double angle) {
    // Right spans the jump from 360 to 0 and so needs two conditions. The tests after it rely on
    // the order: 135 is caught by Top before Left is tried.
    if (angle >= 315 || angle <= 45) return InputDirection::Right;
    if (angle <= 135) return InputDirection::Top;
    if (angle <= 225) return InputDirection::Left;
    return InputDirection::Bottom;
}

TEST(SwipeClassifierTest, ClassesMatchTheAnglesAllAround) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-2000, 2000);
    for (int i = 0; i < 20000; ++i) {
        const Vector2 d{coordinate(random), coordinate(random)};
        double angle = std::atan2(d.y, d.x) * 180 / std::numbers::pi;
        // atan2 gives -180 to 180 degrees, while ByDegrees expects 0 to 360; -90 becomes 270,
        // which is Bottom.
        if (angle < 0) angle += 360;
        // The remainder is the distance to the nearest of 45, 135, 225 and 315 degrees. An angle
        // of 135.0005 gives 0.0005 and is skipped, because rounding could put it on either side;
        // 100 gives -35 and is compared.
        if (std::abs(std::remainder(angle - 45, 90.0)) < 1e-3) continue;
        EXPECT_EQ(SwipeClassifier::Classify(d), ByDegrees(angle)) << d.x << "," << d.y;
    }
}

}  // namespace
}  // namespace game2048
