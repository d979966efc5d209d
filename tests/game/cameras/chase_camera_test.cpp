/*
 * Checks the speed text, the chase camera's placing, its choice of vehicle and its finish orbit,
 * and the moving of two scenery segments as the level camera travels. `rig` and `build` each open
 * a new scene and set the fixture's pointers to the new objects, so tests can call them again for
 * every case; they must run before those pointers are used. The tests then move a target or
 * marker, run frames and compare positions with values worked out by hand.
 */
#include <algorithm>
#include <string>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "camera_world.h"
#include "cameras/scenario_cam_trigger.h"
#include "cameras/wheel_vehicle.h"

namespace {

using camtest::CameraWorld;
using engine::Vec3;

TEST(SpeedText, TruncatesTowardsZero) {
    // Negative speeds tell truncation from rounding down: -12.7 gives -12, where flooring would
    // give -13. -0.5 must read "0", without a minus sign.
    const std::pair<float, const char*> cases[] = {
        {42.9f, "Speed:42 Kph"},   {-0.5f, "Speed:0 Kph"}, {0, "Speed:0 Kph"},
        {-12.7f, "Speed:-12 Kph"}, {180, "Speed:180 Kph"},
    };
    for (const auto& [kmh, text] : cases) EXPECT_EQ(game::speedText(kmh), text) << kmh;
}

class ChaseCamera : public CameraWorld {
protected:
    CameraFollow& rig(Vec3 targetAt, Vec3 offset, Vec3 cameraAt = {0, 10, -10}) {
        scene();
        target = &awake("Bike", targetAt);
        camera = &awake("ChaseCamera", cameraAt);
        // The lens is made the rig's first child because the finish shot moves that child, not the
        // rig, towards the target.
        lens = &awake("FinalCam", {}, camera);
        auto& chase = camera->addComponent<CameraFollow>();
        chase.follow = true;
        chase.target = target;
        chase.offset = offset;
        chase.lerpPositionMultiplier = 5;
        chase.lerpRotationMultiplier = 5;
        return chase;
    }

    engine::Object* target = nullptr;
    engine::Object* camera = nullptr;
    engine::Object* lens = nullptr;
};

TEST_F(ChaseCamera, NeverBelowTheTargetNorTheFloor) {
    struct Case {
        float targetY, expectedY;
    };
    // The offset points 3 below the target: raised to the target, and never under 0.5.
    for (const Case c : {Case{5, 5}, Case{0.2f, 0.5f}, Case{-4, 0.5f}}) {
        // With the target at 5 the offset asks for 2 and is raised to 5. At 0.2 it asks for -2.8,
        // is raised to 0.2 and then to the floor of 0.5. At -4 only the floor counts. The camera
        // starts at 10, so `lowest` also catches a dip below the limit on the way down.
        rig({0, c.targetY, 0}, {0, -3, -6});
        float lowest = 1e9f;
        for (int f = 0; f < 300; ++f) {
            frame();
            lowest = std::min(lowest, camera->transform().position().y);
        }
        EXPECT_GE(lowest, c.expectedY - 1e-4f) << c.targetY;
        EXPECT_NEAR(camera->transform().position().y, c.expectedY, 1e-3f) << c.targetY;
        EXPECT_NEAR(camera->transform().position().z, -6, 1e-3f) << c.targetY;
    }
}

TEST_F(ChaseCamera, OffsetTurnsWithTheTargetAndTheCameraLooksAtIt) {
    rig({3, 2, 0}, {0, 1, -6});
    // A quarter turn about y takes the offset (0, 1, -6) to (-6, 1, 0). Added to the target at (3,
    // 2, 0), that puts the camera at (-3, 3, 0).
    target->transform().setEulerAngles({0, 90, 0});
    run(5);
    const Vec3 p = camera->transform().position();
    EXPECT_NEAR(p.x, 3 - 6, 1e-3f);
    EXPECT_NEAR(p.y, 3, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    const Vec3 toTarget = (target->transform().position() - p).normalized();
    // Both vectors have length 1, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(Vec3::dot(camera->transform().forward(), toTarget), 1, 1e-4f);
}

TEST_F(ChaseCamera, SpeedometerShowsTheChosenVehicleAndIsEmptiedWithout) {
    CameraFollow& chase = rig({0, 1, 0}, {0, 2, -6});
    engine::Object& label = awake("Speedometer");
    chase.speedometer = &label.addComponent<engine::Text>();
    // Stale text is put in first, so an empty label shows that it was cleared and not just left
    // alone.
    chase.speedometer->text = "Speed:99 Kph";
    run(0.1);
    EXPECT_EQ(chase.speedometer->text, "");

    engine::Object& first = awake("Car1");
    engine::Object& second = awake("Car2");
    auto& car1 = first.addComponent<WheelVehicle>();
    auto& car2 = second.addComponent<WheelVehicle>();
    car1.speed = 42.9f;
    chase.targets = {&first, nullptr, &second};
    chase.SetTargetIndex(3);  // as many as there are entries: the first
    EXPECT_EQ(chase.target.get(), &first);
    // Choosing a target hands over control as well as the view: the chosen vehicle becomes the
    // player's with its handbrake off, and the other gets the handbrake.
    EXPECT_TRUE(car1.isPlayer);
    EXPECT_FALSE(car1.handbrake);
    EXPECT_FALSE(car2.isPlayer);
    EXPECT_TRUE(car2.handbrake);
    run(0.1);
    EXPECT_EQ(chase.speedometer->text, "Speed:42 Kph");

    chase.SetTargetIndex(1);  // an empty entry: no target, no vehicle
    EXPECT_EQ(chase.target.get(), nullptr);
    EXPECT_EQ(chase.vehicle.get(), nullptr);
    EXPECT_FALSE(car1.isPlayer);
    EXPECT_TRUE(car1.handbrake);

    // Choosing a vehicle after the empty entry must bring the speedometer back, now reading the
    // second car.
    chase.SetTargetIndex(2);
    car2.speed = -0.5f;
    run(0.1);
    EXPECT_EQ(chase.speedometer->text, "Speed:0 Kph");
}

TEST_F(ChaseCamera, FinishOrbitHangsOnThePivotSwingsInAndCircles) {
    // The camera starts where the offset wants it, (10, 1, 0) + (0, 2, -8) = (10, 3, -8), so the
    // half second of chasing leaves it in place and the orbit starts from a known distance.
    CameraFollow& chase = rig({10, 1, 0}, {0, 2, -8}, {10, 3, -8});
    engine::Object& pivot = awake("FinishPivot");
    chase.parenObj = &pivot;
    chase.Axis = {0, 1, 0};
    run(0.5);
    chase.follow = false;
    chase.spinaround = true;
    const Vec3 before = camera->transform().position();
    // The frame lasts exactly one fixed step, so the hand-over to the pivot can be seen before the
    // orbit has gone far. The pivot was at the origin and must now stand on the target.
    engine().frame(engine::Time::kFixedStep);  // one physics step
    EXPECT_TRUE(chase.Ronce);
    EXPECT_EQ(camera->parent(), &pivot);
    EXPECT_EQ(pivot.transform().position(), target->transform().position());
    EXPECT_NEAR(Vec3::distance(camera->transform().position(), before), 0, 0.2f);  // one step of orbit

    // The count is taken after the first orbit step has run, which is why one is added to the
    // difference below.
    const std::uint64_t firstStep = engine().time().fixedStepCount();
    run(2.5);
    // 50 times Axis degrees per second of physics steps: one degree a step about y here.
    const engine::Quat turn = pivot.transform().rotation();
    // The angle of a rotation is twice the arc cosine of |w|. The min guards against rounding just
    // above 1, where acos gives NaN. This form only covers 0 to 180 degrees, so the run must stay
    // short: 2.5 s makes about 126 one-degree steps.
    const float turned = 2 * std::acos(std::min(1.0f, std::abs(turn.w))) * engine::kRadToDeg;
    EXPECT_NEAR(turned, static_cast<float>(engine().time().fixedStepCount() - firstStep + 1), 0.05f);
    const Vec3 local = lens->transform().localPosition();
    EXPECT_NEAR(local.x, 0, 1e-4f);
    EXPECT_NEAR(local.y, 0, 1e-4f);
    EXPECT_NEAR(local.z, 5.3f, 1e-4f);
    const Vec3 toTarget = (target->transform().position() - camera->transform().position()).normalized();
    EXPECT_NEAR(Vec3::dot(camera->transform().forward(), toTarget), 1, 1e-4f);
    // Round the pivot, at the same distance from the target.
    EXPECT_NEAR(Vec3::distance(camera->transform().position(), target->transform().position()),
                Vec3::distance(before, target->transform().position()), 1e-3f);
    EXPECT_GT(Vec3::distance(camera->transform().position(), before), 1);
}

class Scenery : public CameraWorld {
protected:
    ScenarioCamTrigger& build() {
        scene();
        // A second camera with the same tag is switched off and placed far away. Measuring from it
        // would give 25 - 1000 = -975 where the first case expects 25, so the test shows that the
        // enabled camera is used.
        engine::Object& idle = awake("IdleCamera", {1000, 0, 0});
        idle.setTag("MainCamera");
        idle.addComponent<engine::Camera>().setEnabled(false);
        camera = &awake("LevelCamera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        first = &awake("Scenario1", {0, 0, 0});
        second = &awake("Scenario2", {91, 2, 30});
        marker = &awake("Marker");
        auto& trigger = awake("Scenery").addComponent<ScenarioCamTrigger>();
        trigger.scenario1 = first;
        trigger.scenario2 = second;
        trigger.scenario1Trigger = marker;
        return trigger;
    }
    engine::Object* camera = nullptr;
    engine::Object* first = nullptr;
    engine::Object* second = nullptr;
    engine::Object* marker = nullptr;
};

TEST_F(Scenery, RulesApplyInOrderWithOneDistance) {
    struct Case {
        float d;
        Vec3 first, second;
    };
    // A moved segment lands 91 to one side of the other and takes over its y and z. At 150 the
    // second goes to 0 - 91 = -91, then the first to -91 - 91 = -182 at height 2 and depth 30.
    // Both moves follow from the one distance measured at the start, although the segments have
    // shifted in between.
    const Case cases[] = {
        {25, {0, 0, 0}, {91, 2, 30}},        // between the limits: nothing moves
        {50, {0, 0, 0}, {-91, 2, 30}},       // second goes behind the first
        {150, {-182, 2, 30}, {-91, 2, 30}},  // and then the first behind the second
        {10, {0, 0, 0}, {91, 2, 30}},        // second goes ahead of the first
        {-100, {182, 2, 30}, {91, 2, 30}},   // and then the first ahead of the second
    };
    for (const Case& c : cases) {
        ScenarioCamTrigger& trigger = build();
        marker->transform().setPosition({c.d, 0, 0});
        // Just one frame is run, because the expected positions are those after a single pass of
        // the rules.
        frame();
        EXPECT_FLOAT_EQ(trigger.defference1, c.d);
        EXPECT_EQ(first->transform().position(), c.first) << c.d;
        EXPECT_EQ(second->transform().position(), c.second) << c.d;
    }
}

TEST_F(Scenery, ResetPutsBothSegmentsBackExactly) {
    ScenarioCamTrigger& trigger = build();
    marker->transform().setPosition({150, 0, 0});
    // Several frames pass, so the reset has to restore the starting positions and cannot get by
    // with undoing one move.
    run(0.2);
    // Without this check the test would also pass if the segments had never moved.
    ASSERT_NE(first->transform().position(), (Vec3{0, 0, 0}));
    trigger.ResetScenarios();
    EXPECT_EQ(first->transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(second->transform().position(), (Vec3{91, 2, 30}));
}

}  // namespace
