// Tests of the touch-list swipe: tap interval, larger axis, and which touch decides.
#include "game2048/TouchSwipeClassifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace game2048 {
namespace {

using Phase = TouchSwipeClassifier::TouchPhase;
using Touch = TouchSwipeClassifier::Touch;

// Feeds lists of touches to the classifier frame by frame, with the time passed in as a plain
// number. A Began touch sets the start position and time, and a later Ended touch is compared with
// them. It gives a direction only if it lasted longer than the tap interval and one axis is
// strictly larger than the other. The default interval of 0 lets tests of direction leave it out.
std::optional<InputDirection> Frame(TouchSwipeClassifier& detector, std::vector<Touch> touches,
                                    float time, float tapInterval = 0) {
    return detector.DetectTouchDirection(touches, time, tapInterval);
}

TEST(TouchSwipeClassifierTest, TouchMustLastLongerThanTapInterval) {
    // With a start at 1.0 and an interval of 0.25, an end at 1.25 lasts exactly as long as the
    // interval and must give nothing. These numbers are exact in binary, so the equal case is not
    // blurred by rounding.
    for (const float end : {1.0f, 1.25f, 1.5f}) {
        SCOPED_TRACE(end);
        TouchSwipeClassifier detector;
        EXPECT_FALSE(Frame(detector, {{Phase::Began, {0, 0}}}, 1.0f, 0.25f));
        const auto direction = Frame(detector, {{Phase::Ended, {50, 0}}}, end, 0.25f);
        EXPECT_EQ(direction, end > 1.25f ? std::optional(InputDirection::Right) : std::nullopt);
    }
}

TEST(TouchSwipeClassifierTest, LargerAxisDecidesAndExactDiagonalsGiveNothing) {
    struct Case {
        Vector2 end;
        std::optional<InputDirection> direction;
    };
    const Case cases[] = {
        {{10, 10}, std::nullopt},          {{-10, 10}, std::nullopt},
        {{-10, -10}, std::nullopt},        {{0, 0}, std::nullopt},
        {{11, 10}, InputDirection::Right}, {{-11, 10}, InputDirection::Left},
        {{10, 11}, InputDirection::Top},   {{10, -11}, InputDirection::Bottom},
    };
    for (const Case& c : cases) {
        TouchSwipeClassifier detector;
        Frame(detector, {{Phase::Began, {100, 100}}}, 0);
        // The move must not replace the start. If it did, an end at (111, 110) would be measured
        // from (500, 500) and give Bottom instead of Right.
        Frame(detector, {{Phase::Moved, {500, 500}}}, 0.1f);
        EXPECT_EQ(Frame(detector, {{Phase::Ended, {100 + c.end.x, 100 + c.end.y}}}, 0.5f),
                  c.direction)
            << c.end.x << "," << c.end.y;
    }
}

TEST(TouchSwipeClassifierTest, FirstQualifyingEndedTouchDecides) {
    TouchSwipeClassifier detector;
    Frame(detector, {{Phase::Began, {0, 0}}}, 0);
    // The touches are tried in list order. The stationary one is passed over, (10, 10) is a
    // diagonal and gives nothing, and (-30, 0) gives Left before (0, 30) could give Top.
    EXPECT_EQ(Frame(detector,
                    {{Phase::Stationary, {5, 5}},
                     {Phase::Ended, {10, 10}},
                     {Phase::Ended, {-30, 0}},
                     {Phase::Ended, {0, 30}}},
                    1),
              InputDirection::Left);
}

TEST(TouchSwipeClassifierTest, CancelledTouchGivesNothing) {
    TouchSwipeClassifier detector;
    Frame(detector, {{Phase::Began, {0, 0}}}, 0);
    // The same touch would give Right if it had ended normally.
    EXPECT_FALSE(Frame(detector, {{Phase::Canceled, {300, 0}}}, 1));
}

}  // namespace
}  // namespace game2048
