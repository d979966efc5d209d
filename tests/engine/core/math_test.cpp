#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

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

// Replays hang on the exact bits of every pose derived up a parent chain, so the shortcut for a
// rotation that does not turn must give what the full formula gives: zeros' signs, tiny and huge
// numbers, and the infinities that the formula turns into not-a-number.
TEST(Math, ARotationThatDoesNotTurnGivesTheFullFormulasVeryBits) {
    auto full = [](Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * q.w + Vec3::cross(u, t);
    };
    auto bits = [](Vec3 v) {
        return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                          std::bit_cast<std::uint32_t>(v.z)};
    };
    const float values[] = {1.5f, -2.25f, 0.0f, -0.0f, 3e-39f, -1e38f, INFINITY};
    int compared = 0;
    for (int signs = 0; signs < 8; ++signs) {
        // Unturned with every sign of zero, as a rotation and as its inverse.
        const Quat q{signs & 1 ? -0.0f : 0.0f, signs & 2 ? -0.0f : 0.0f, signs & 4 ? -0.0f : 0.0f, 1};
        for (float a : values)
            for (float b : values)
                for (float c : values) {
                    const Vec3 v{a, b, c};
                    ASSERT_EQ(bits(q * v), bits(full(q, v))) << signs << ": " << a << " " << b << " " << c;
                    ++compared;
                }
    }
    EXPECT_EQ(compared, 8 * 7 * 7 * 7);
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
