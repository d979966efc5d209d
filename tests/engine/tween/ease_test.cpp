/*
 * Pins the easing curves to known values and checks the names that select them. A parameterised
 * test compares single points, while the plain tests walk the curve list for what is common to
 * all: the ends, the clamping of progress outside 0 to 1, and names that convert both ways. A new
 * curve has to join the expected count and may need its own end value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tween.h"

namespace engine {
namespace {

// One sample: at progress u the curve must give expected, within 1e-5.
struct Point {
    Ease curve;
    float u;
    float expected;
};

class EaseAtPoint : public ::testing::TestWithParam<Point> {};

TEST_P(EaseAtPoint, ReadsTheCurveValue) {
    const Point& p = GetParam();
    EXPECT_NEAR(ease(p.curve, p.u), p.expected, 1e-5f) << easeName(p.curve) << " at " << p.u;
}

const float kSpringAtThird = 1 + (2.0f / 3) * std::exp(-5.0f / 3);  // the overshoot's crest

// The values can be worked by hand: OutCubic at a half is 1 − 0.5³ = 0.875, OutCirc is √(1 −
// 0.25), and InBounce is 1 minus OutBounce's 0.765625.
INSTANTIATE_TEST_SUITE_P(
    KnownPoints, EaseAtPoint,
    ::testing::Values(Point{Ease::Linear, 0.25f, 0.25f}, Point{Ease::OutExpo, 0.1f, 0.5f},  // 1 − 2^(−10u)
                      Point{Ease::OutExpo, 0.5f, 1 - 1 / 32.0f}, Point{Ease::OutBack, 0.5f, 1.0876975f},
                      Point{Ease::OutBounce, 1 / 2.75f, 1},  // first landing
                      Point{Ease::OutBounce, 0.5f, 0.765625f}, Point{Ease::InBounce, 0.5f, 0.234375f},
                      Point{Ease::OutCubic, 0.5f, 0.875f}, Point{Ease::OutCirc, 0.5f, 0.8660254f},
                      Point{Ease::Spring, 1 / 3.0f, kSpringAtThird}, Point{Ease::Spring, 0.5f, 1}));

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const std::string& name : easeNames()) {
        const Ease curve = *parseEase(name);
        // The exponential curve has no end correction; tweens snap to their end instead.
        const float end = curve == Ease::OutExpo ? 1 - 1 / 1024.0f : 1;
        // The exponential curve ends at 1 − 2^(−10), about 0.99902, far outside this tolerance of
        // 1e-6.
        EXPECT_NEAR(ease(curve, 0), 0, 1e-6f) << name;
        EXPECT_NEAR(ease(curve, 1), end, 1e-6f) << name;
        // Progress outside the pass is held at its ends.
        EXPECT_EQ(ease(curve, -0.5f), ease(curve, 0)) << name;
        EXPECT_EQ(ease(curve, 1.5f), ease(curve, 1)) << name;
    }
}

TEST(Ease, BackAndSpringOvershootBeforeSettling) {
    float backPeak = 0, springPeak = 0;
    for (int i = 0; i <= 100; ++i) {
        // Steps of 0.01 come close enough to each crest; the spring's lies near a third, at about
        // 1.126.
        backPeak = std::max(backPeak, ease(Ease::OutBack, i / 100.0f));
        springPeak = std::max(springPeak, ease(Ease::Spring, i / 100.0f));
    }
    EXPECT_NEAR(backPeak, 1.1f, 0.01f);
    EXPECT_GT(springPeak, 1.1f);
    EXPECT_LT(springPeak, 1.2f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    // The dereferences below need every listed name to parse, or the optional would be empty.
    ASSERT_EQ(easeNames().size(), 8u);
    for (const std::string& name : easeNames()) EXPECT_EQ(easeName(*parseEase(name)), name);
    EXPECT_EQ(parseEase("easeOutExpo"), Ease::OutExpo);
    // Names are matched with their case, and an unknown one gives an empty optional, not a default
    // curve.
    EXPECT_EQ(parseEase("EaseOutExpo"), std::nullopt);
    EXPECT_EQ(parseEase(""), std::nullopt);
    EXPECT_EQ(parseLoop("pingPong"), Loop::PingPong);
    EXPECT_EQ(parseLoop("loop"), Loop::Restart);
    EXPECT_EQ(loopName(Loop::None), "none");
    EXPECT_EQ(parseLoop("ping-pong"), std::nullopt);
}

}  // namespace
}  // namespace engine
