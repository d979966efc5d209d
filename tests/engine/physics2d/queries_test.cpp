/*
 * Casts rays at a row of boxes and checks what they hit, then covers how colliders react to being
 * disabled, moved, scaled or given bad shapes. The ray cases share the row built in SetUp and
 * differ in origin, direction, length, layer mask and trigger flag. The last two tests start from
 * an empty world and check logged shape errors and the copying of components by instantiate.
 */
#include "world2d.h"

namespace test2d {
namespace {

class Queries2D : public World2D {
protected:
    // A ray along y 0 from the origin meets the left faces in this order: Mist at 0.75, Near at
    // 1.5, Hidden at 3.25, Middle at 4.5 and Far at 7.5. The expected distances below follow from
    // these, so moving a box changes several cases.
    void SetUp() override {
        box("Near", {2, 0}, {1, 1});
        box("Middle", {5, 0}, {1, 1});
        box("Far", {8, 0}, {1, 1});
        box("Mist", {1, 0}, {0.5f, 3}).setTrigger(true);
        box("Hidden", {3.5f, 0}, {0.5f, 3}).object().setLayer(4);
        steps(1);
    }
};

struct RayCase {
    const char* name;
    Vec2 origin, direction;
    float distance;
    int mask;
    bool triggers;
    const char* expected;  // null: a miss
    float hitDistance;
};

class Rays2D : public Queries2D, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays2D, HitTheNearestColliderOrMissCleanly) {
    const RayCase& c = GetParam();
    auto hit = physics.raycast(c.origin, c.direction, c.distance, c.mask, c.triggers);
    // The message reads through hit, which is fine on a miss because gtest evaluates streamed text
    // only when the check fails.
    if (!c.expected) {
        EXPECT_FALSE(hit.has_value()) << "hit " << hit->collider->object().name();
        return;
    }
    ASSERT_TRUE(hit.has_value());
    ASSERT_TRUE(hit->collider);
    EXPECT_EQ(hit->collider->object().name(), c.expected);
    EXPECT_NEAR(hit->distance, c.hitDistance, 1e-4f);
    // The fraction is of the length asked for: a hit at 1.5 on a ray of 20 gives 0.075.
    EXPECT_NEAR(hit->fraction, c.hitDistance / c.distance, 1e-4f);
    // Directions need not be unit length, so the test normalises before working out the point. The
    // zero direction expects a miss and has returned by now, so this never divides by zero.
    Vec2 d = c.direction / c.direction.length();
    EXPECT_NEAR(hit->point.x, c.origin.x + d.x * c.hitDistance, 1e-4f);
    EXPECT_NEAR(hit->point.y, c.origin.y + d.y * c.hitDistance, 1e-4f);
    // A dot product of -1 means exactly opposite. It holds because the boxes are unrotated and the
    // rays that hit run along an axis.
    EXPECT_NEAR(Vec2::dot(hit->normal, d), -1, 1e-4f) << "the normal faces the ray";
}

constexpr int kAll = kAllLayers;
// Every bit but that of layer 4, where Hidden lives.
constexpr int kNotFour = ~(1 << 4);
// Distances are face minus origin: from x 2.6, Hidden is 3.25 - 2.6 = 0.65 away and Middle 4.5 -
// 2.6 = 1.9. TooShort stops at 1.4, just before Near's face at 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rays2D,
    ::testing::Values(RayCase{"Nearest", {0, 0}, {1, 0}, 20, kAll, false, "Near", 1.5f},
                      RayCase{"UnnormalisedDirection", {0, 0}, {3, 0}, 20, kAll, false, "Near", 1.5f},
                      RayCase{"TriggersWhenAsked", {0, 0}, {1, 0}, 20, kAll, true, "Mist", 0.75f},
                      RayCase{"FromBetween", {6, 0}, {1, 0}, 20, kAll, false, "Far", 1.5f},
                      RayCase{"Backwards", {6, 0}, {-1, 0}, 20, kAll, false, "Middle", 0.5f},
                      RayCase{"LayerPassedOver", {2.6f, 0}, {1, 0}, 20, kNotFour, false, "Middle", 1.9f},
                      RayCase{"LayerHit", {2.6f, 0}, {1, 0}, 20, kAll, false, "Hidden", 0.65f},
                      RayCase{"Down", {5, 3}, {0, -1}, 10, kAll, false, "Middle", 2.5f},
                      RayCase{"TooShort", {0, 0}, {1, 0}, 1.4f, kAll, false, nullptr, 0},
                      RayCase{"AwayFromEverything", {0, 0}, {-1, 0}, 50, kAll, false, nullptr, 0},
                      RayCase{"ZeroDirection", {0, 0}, {0, 0}, 5, kAll, false, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries2D, DisabledCollidersAreNotHit) {
    // No step follows, so disabling has to take effect for the very next query. The ray's default
    // arguments pass over the trigger Mist and include layer 4, which makes Hidden the next hit.
    engine.findOrNull("Near")->getComponent<Collider2D>()->setEnabled(false);
    auto hit = physics.raycast({0, 0}, {1, 0}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name(), "Hidden");
}

TEST_F(Queries2D, StaticCollidersFollowTheirObjectAndScale) {
    Object& near = *engine.findOrNull("Near");
    // At y 5 the box spans 4.5 to 5.5, so the ray at y 0 passes beneath it.
    near.transform().setPosition({2, 5, 0});
    steps(1);
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 20)->collider->object().name(), "Hidden");
    near.transform().setPosition({2, 0, 0});
    // Doubling the width moves the left face from 1.5 to 1, which the distance below picks up.
    near.transform().setLocalScale({2, 1, 1});
    steps(1);
    auto hit = physics.raycast({0, 0}, {1, 0}, 20);
    EXPECT_EQ(hit->collider->object().name(), "Near");
    EXPECT_NEAR(hit->distance, 1, 1e-4f) << "the box is twice as wide";
}

TEST_F(World2D, BadShapesAreALoggedErrorAndBuildNothing) {
    struct Bad {
        const char* what;
        std::vector<Vec2> points;
    };
    // The first shape has a dent at (1, 0.3), the second has two points and the third nine, one
    // over the limit.
    for (const Bad& bad :
         {Bad{"not convex", {{0, 0}, {2, 0}, {1, 0.3f}, {2, 2}, {0, 2}}}, Bad{"at least 3", {{0, 0}, {1, 0}}},
          Bad{"at most 8",
              {{0, 0}, {1, 0}, {2, 0.5f}, {2.5f, 1}, {2.6f, 2}, {2, 3}, {1, 3.5f}, {0, 3}, {-0.5f, 1.5f}}}}) {
        // A capture per round, so a message from an earlier shape cannot satisfy this one's
        // checks.
        log::Capture capture;
        Object& o = place(std::string("Bad ") + bad.what, {0, 0});
        o.addComponent<PolygonCollider2D>().setPoints(bad.points);
        EXPECT_TRUE(capture.contains(bad.what)) << bad.what;
        EXPECT_TRUE(capture.contains("Bad " + std::string(bad.what))) << "the error names the object";
        // The ray climbs along x 1, through the area the first and third outlines enclose, so it
        // would hit either had it been built.
        EXPECT_FALSE(physics.raycast({1, -5}, {0, 1}, 20)) << bad.what;
        engine.destroy(o);
        steps(1);
    }
    log::Capture capture;
    place("Tiny", {0, 0}).addComponent<CircleCollider2D>().setRadius(0);
    EXPECT_TRUE(capture.contains("Tiny"));
}

TEST_F(World2D, ComponentsCopyTheirFieldsThroughTheRegistry) {
    registerPhysics2DComponents(engine.registry());
    for (const char* name : {"Rigidbody2D", "CircleCollider2D", "BoxCollider2D", "PolygonCollider2D",
                             "EdgeCollider2D", "WheelJoint2D"})
        EXPECT_NE(engine.registry().find(name), nullptr) << name;
    EXPECT_NE(engine.registry().find("CircleCollider2D")->field("isTrigger"), nullptr);
    // The angle sits inside the JointSuspension2D value, yet the registry offers it as a field of
    // the joint itself.
    EXPECT_NE(engine.registry().find("WheelJoint2D")->field("suspensionAngle"), nullptr);

    Object& original = place("Original", {0, 3});
    auto& circle = original.addComponent<CircleCollider2D>();
    circle.setRadius(0.75f);
    circle.setTrigger(true);
    auto& body = original.addComponent<Rigidbody2D>();
    body.setMass(3);
    body.setConstraints(RigidbodyConstraints2D::FreezeRotation);
    Object& copy = engine.instantiate(original);
    EXPECT_EQ(copy.getComponent<CircleCollider2D>()->radius(), 0.75f);
    EXPECT_TRUE(copy.getComponent<CircleCollider2D>()->isTrigger());
    EXPECT_EQ(copy.getComponent<Rigidbody2D>()->mass(), 3);
    EXPECT_EQ(copy.getComponent<Rigidbody2D>()->constraints(), RigidbodyConstraints2D::FreezeRotation);
    // Nothing else in this world has a Rigidbody2D, so two bodies are the original and its copy.
    EXPECT_EQ(physics.bodyCount(), 2u) << "the copy woke into the world";
}

}  // namespace
}  // namespace test2d
