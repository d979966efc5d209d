/*
 * Checks rotation conventions and angle ranges in the math code, and the JSON text that a Report
 * produces. Rotations are judged by their effect on known vectors or by a round trip through a
 * quaternion, within a small tolerance; the report is compared as one exact string.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace engine {
namespace {

TEST(Math, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0, 90, 0}, {0, 90, 0}},   {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 60}, {30, 45, 60}}, {{0, 0, -20}, {0, 0, 340}}, {{10, 370, 0}, {10, 10, 0}},
    };
    for (const Case& c : cases) {
        Vec3 e = Quat::euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(e.y, c.out.y, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(e.z, c.out.z, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

TEST(Math, RotationsTurnTheRightWay) {
    Vec3 v = Quat::euler({0, 0, 90}) * Vec3{1, 0, 0};
    EXPECT_NEAR(v.y, 1, 1e-6) << "positive z turns counter-clockwise";
    Vec3 f = Quat::lookRotation({1, 0, 0}) * Vec3{0, 0, 1};
    EXPECT_NEAR(f.x, 1, 1e-6);
    // Adding 360 to -1e-9 gives exactly 360 in a float, which is outside the range, so a tiny
    // negative angle has to give 0.
    EXPECT_EQ(wrapDegrees(-1e-9f), 0.0f);
}

}  // namespace
}  // namespace engine

#include "engine/core/report.h"

namespace engine {
namespace {

TEST(Report, KeepsFieldOrderAndEachValueKind) {
    Report report;
    report.set("scene", "ingame");
    report.set("speed", 1234.5);
    report.set("frames", 7);
    report.set("ok", true);
    // Setting a name again replaces its value but keeps its first place in the output.
    report.set("scene", std::string("a \"quoted\"\nname"));
    EXPECT_EQ(report.toJson(),
              R"({"scene": "a \"quoted\"\nname", "speed": 1234.5, "frames": 7, "ok": true})");
}

}  // namespace
}  // namespace engine
