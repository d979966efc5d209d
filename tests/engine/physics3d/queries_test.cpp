#include <cmath>

#include "world3d.h"

namespace engine::test {
namespace {

constexpr int kUiLayer = 5;

class Queries : public World3D {
protected:
    void SetUp() override {
        box(object("Mist", {0, 0, 3}), {1, 1, 1}, true);
        box(object("Near", {0, 0, 5}), {1, 1, 1});
        Object& far = object("Far", {0, 0, 10});
        far.setLayer(kUiLayer);
        box(far, {1, 1, 1});
        Object& body = object("Body", {3, 0, 6});
        kinematicBody(body);
        box(body, {1, 1, 1});
        Object& arm = object("Arm", {3, 0, 4}, &body);
        arm.setLayer(8);
        box(arm, {1, 1, 1});
        Object& big = object("Big", {-3, 0, 0});
        big.transform().setLocalScale({4, 4, 4});
        box(object("Scaled", {-3, 0, 8}, &big), {1, 1, 1});
        Object& turned = object("Turned", {0, 20, 10});
        turned.transform().setEulerAngles({0, 30, 0});
        box(turned, {2, 2, 2});
        Object& ball = object("Ball", {0, -20, 10});
        ball.transform().setLocalScale({2, 2, 2});
        ball.addComponent<SphereCollider3D>().radius = 1;
    }
};

TEST_F(Queries, RaycastFindsTheClosestColliderThatPassesTheFilters) {
    struct Case {
        const char* what;
        Ray ray;
        float maxDistance;
        int mask;
        bool triggers;
        const char* expected;  // null: no hit
        float distance;
    };
    const Ray ahead{{0, 0, 0}, {0, 0, 1}};
    const Case cases[] = {
        {"a trigger counts by default", ahead, Physics3D::kUnlimited, Physics3D::kAllLayers, true, "Mist",
         2.5f},
        {"triggers skipped", ahead, Physics3D::kUnlimited, Physics3D::kAllLayers, false, "Near", 4.5f},
        {"layer filtered", ahead, Physics3D::kUnlimited, 1 << kUiLayer, false, "Far", 9.5f},
        {"too short", ahead, 4, Physics3D::kAllLayers, false, nullptr, 0},
        {"unnormalised direction",
         {{0, 0, -100}, {0, 0, 7}},
         Physics3D::kUnlimited,
         1 << kUiLayer,
         true,
         "Far",
         109.5f},
        {"child collider of a body",
         {{3, 0, 0}, {0, 0, 1}},
         Physics3D::kUnlimited,
         Physics3D::kAllLayers,
         true,
         "Arm",
         3.5f},
        {"body's own collider behind it",
         {{3, 0, 0}, {0, 0, 1}},
         Physics3D::kUnlimited,
         1 << 0,
         true,
         "Body",
         5.5f},
        {"scaled with its parent",
         {{-3, 0, 0}, {0, 0, 1}},
         Physics3D::kUnlimited,
         Physics3D::kAllLayers,
         true,
         "Scaled",
         6},
        {"nothing there",
         {{0, 50, 0}, {0, 0, 1}},
         Physics3D::kUnlimited,
         Physics3D::kAllLayers,
         true,
         nullptr,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = physics.raycast(c.ray, c.maxDistance, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->object().name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
        EXPECT_NEAR(hit->point.z, c.ray.origin.z + c.distance, 1e-3f);
    }
}

TEST_F(Queries, RaycastMeetsTurnedAndRoundSurfacesWhereTheyAre) {
    struct Case {
        const char* what;
        Ray ray;
        const char* expected;
        float distance;
        Vec3 normal;
    };
    const Case cases[] = {
        // The near face of a box turned 30 degrees about y faces (-sin 30, 0, -cos 30).
        {"turned box",
         {{0, 20, 0}, {0, 0, 1}},
         "Turned",
         10 - 1 / std::cos(0.5235988f),
         {-0.5f, 0, -0.8660254f}},
        {"scaled sphere off centre",
         {{1, -20, 0}, {0, 0, 1}},
         "Ball",
         10 - std::sqrt(3.0f),
         {0.5f, 0, -0.8660254f}},
        {"a ray starting inside a box passes out of it", {{0, 0, 5}, {0, 0, 1}}, "Far", 4.5f, {0, 0, -1}},
        {"a ray starting inside a sphere passes out of it", {{0, -20, 10}, {0, 0, 1}}, nullptr, 0, {}},
        {"past the sphere's edge", {{2.01f, -20, 0}, {0, 0, 1}}, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = physics.raycast(c.ray, Physics3D::kUnlimited, Physics3D::kAllLayers, false);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->object().name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
    }
}

TEST_F(Queries, RaycastSeesCollidersMovedSinceTheLastStep) {
    step();
    Object* near = scene.findPath("Near");
    near->transform().setPosition({0, 0, 20});
    const auto hit =
        physics.raycast({{0, 0, 0}, {0, 0, 1}}, Physics3D::kUnlimited, Physics3D::kAllLayers, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name(), "Far");
}

TEST_F(Queries, LayersKeptApartAreCastAloneAndTouchNothingElse) {
    physics.keepApart(1 << kUiLayer);
    // A crate falling through the kept-apart "Far" box; a box on the UI layer that is part of a
    // body stays in the shared world.
    Object& crate = object("Crate", {0, 3, 10});
    crate.addComponent<Rigidbody3D>();
    box(crate, {0.5f, 0.5f, 0.5f});
    step(60);
    EXPECT_LT(crate.transform().position().y, -2.0f) << "the kept-apart box stopped it";
    const Ray ahead{{0, 0, 0}, {0, 0, 1}};
    auto hit = physics.raycast(ahead, Physics3D::kUnlimited, 1 << kUiLayer, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name(), "Far");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    hit = physics.raycast(ahead, Physics3D::kUnlimited, Physics3D::kAllLayers, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name(), "Near") << "the closer hit of both worlds";
    scene.findPath("Far")->transform().setPosition({0, 0, 7});
    hit = physics.raycast(ahead, Physics3D::kUnlimited, 1 << kUiLayer, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f) << "moved since the last step";
}

TEST_F(Queries, PointerUpGoesToTheObjectThatGotTheDown) {
    logOn(*scene.findPath("Body/Arm"));
    logOn(*scene.findPath("Body"));
    step();
    const Ray atArm{{3, 0, 0}, {0, 0, 1}};
    const Ray atNothing{{0, 50, 0}, {0, 0, 1}};
    EXPECT_FALSE(physics.pointerDown(atNothing));
    physics.pointerUp(atNothing);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(physics.pointerDown(atArm));
    physics.pointerUp(atNothing);
    EXPECT_EQ(journal, (std::vector<std::string>{"1 Arm down", "1 Arm up"}));
}

TEST(Registry, EveryComponentIsRegisteredWithItsFields) {
    ComponentRegistry registry;
    registerPhysics3DComponents(registry);
    const std::pair<const char*, std::vector<const char*>> expected[] = {
        {"Rigidbody3D",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezePositionZ", "freezeRotationX",
          "freezeRotationY", "continuousCollision", "collisionGroup", "simulated"}},
        {"BoxCollider3D", {"isTrigger", "center", "collisionGroup", "size"}},
        {"SphereCollider3D", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider3D", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider3D", {"isTrigger", "center", "mesh"}},
        {"HingeJoint3D",
         {"connectedBody", "anchor", "axis", "useLimits", "minAngle", "maxAngle", "breakForce",
          "enableCollision"}},
    };
    for (const auto& [type, fields] : expected) {
        const ComponentType* t = registry.find(std::string_view(type));
        ASSERT_NE(t, nullptr) << type;
        for (const char* f : fields) EXPECT_NE(t->field(f), nullptr) << type << "." << f;
    }
    EXPECT_EQ(registry.find(std::string_view("MeshCollider3D"))->field("mesh")->target,
              std::type_index(typeid(Mesh)));
    EXPECT_EQ(registry.find(std::string_view("HingeJoint3D"))->field("connectedBody")->target,
              std::type_index(typeid(Rigidbody3D)));
    EXPECT_EQ(registry.find(std::string_view("CapsuleCollider3D"))->field("direction")->enumNames,
              (std::vector<std::string>{"X", "Y", "Z"}));
}

}  // namespace
}  // namespace engine::test
