/*
 * Steps a follow camera through small hand-built worlds and compares its pose, distance and angle
 * with values worked out beside it. Tests build the world with rig(), change flags, offsets or the
 * target, advance frames and then read the camera's transform. The angle and the current camera,
 * bike and level controller are statics, so they are set after rig() and before the code that
 * reads them. Where damping is checked, the test repeats the same step: the gap left times a rate
 * times the frame's delta time.
 */
#include <cmath>

#include "camera_world.h"

namespace {

using camtest::CameraWorld;
using engine::Vec3;

// The expected angle is not brought back into 0 to 360: the result is `from` plus part of the
// shortest turn. From 350 to 10 the turn is +20, so halfway gives 360, not 0.
struct AngleCase {
    float from, to, t, expected;
};

TEST(LerpAngle, TurnsTheShortWayRoundAndClampsTheFactor) {
    const AngleCase cases[] = {
        {350, 10, 0.5f, 360},  // across 0 upwards
        {10, 350, 0.5f, 0},    // across 0 downwards
        {0, 180, 0.5f, 90},    // half a turn counts as positive
        {0, 190, 1, -170},     // more than half a turn goes the other way
        {720, 30, 1, 750},     // whole turns in the difference are dropped
        {0, 40, 2, 40},        // factor clamped to 1
        {0, 40, -1, 0},        // and to 0
    };
    for (const AngleCase& c : cases)
        EXPECT_NEAR(game::lerpAngle(c.from, c.to, c.t), c.expected, 1e-4f)
            << c.from << " -> " << c.to << " t " << c.t;
}

class FollowCamera : public CameraWorld {
protected:
    /// A follow camera in `sceneName` behind a target at the origin facing `targetHeading`.
    SmoothFollowCs& rig(const std::string& sceneName = camtest::kLevelScene, float targetHeading = 0) {
        scene(sceneName);
        target = &awake("Target", {0, 1, 0});
        target->transform().setEulerAngles({0, targetHeading, 0});
        camera = &awake("Camera", {0, 3, -10});
        auto& follow = camera->addComponent<SmoothFollowCs>();
        follow.player = target;
        // Equals the camera's starting distance behind the target along z, so the follow starts
        // from a matching placement.
        follow.distance = 10;
        return follow;
    }
    // Yaw in degrees, read as 0 to 360: a camera turned by -10 reports 350.
    float heading() const { return camera->transform().eulerAngles().y; }

    // Both are null until rig() runs, and each further rig() call points them at the new scene's
    // objects.
    engine::Object* target = nullptr;
    engine::Object* camera = nullptr;
};

TEST_F(FollowCamera, HeadingAcrossZeroTurnsTheShortWay) {
    SmoothFollowCs& follow = rig(camtest::kLevelScene, 10);
    SmoothFollowCs::angle = 0;
    follow.Islongview = true;  // its angle target is 0 too, so only the target's heading counts
    // Ten units behind a heading of -10 degrees, about (1.74, 3, -9.85), so the turn to the
    // target's heading of 10 has to cross zero.
    camera->transform().setPosition(
        {-std::sin(-10 * engine::kDegToRad) * 10, 3, -std::cos(-10 * engine::kDegToRad) * 10});
    camera->transform().lookAt(target->transform().position());
    ASSERT_NEAR(heading(), 350, 0.01f);

    bool wrapped = false;
    for (int f = 0; f < 300; ++f) {
        frame();
        const float h = heading();
        // The long way round would pass through the headings between 10 and 350.
        ASSERT_TRUE(h >= 349.9f || h <= 10.01f) << "frame " << f << " heading " << h;
        // The heading starts at 350, so the first value below 180 shows that it has passed zero.
        wrapped = wrapped || h < 180;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_NEAR(heading(), 10, 0.01f);
    const Vec3 p = camera->transform().position();
    // Uses the current distance, not the initial 10, because the view flag pulls the distance
    // towards 15 during the run.
    EXPECT_NEAR(p.x, -std::sin(10 * engine::kDegToRad) * follow.distance, 1e-3f);
    EXPECT_NEAR(p.z, -std::cos(10 * engine::kDegToRad) * follow.distance, 1e-3f);
}

// Flags are in the order Islongview to Islongview5. The rates are the share of the remaining gap
// closed per second.
struct ModeCase {
    const char* name;
    bool flags[5];
    float distance, distanceRate, angle, angleRate;
};

TEST_F(FollowCamera, ViewModePullsDistanceAndAngleByTheFirstFlagSet) {
    const ModeCase cases[] = {
        {"none", {false, false, false, false, false}, 16, 0.95f, 0, 1},
        {"1", {true, false, false, false, false}, 15, 0.95f, 0, 1},
        {"2 before 3", {false, true, true, false, false}, 17, 1, 5, 1},
        {"3", {false, false, true, false, false}, 21, 1, 10, 1},
        {"4 before 5", {false, false, false, true, true}, 3, 0.5f, 120, 1},
        {"5", {false, false, false, false, true}, 26, 0.5f, 5, 0.5f},
        {"1 before all", {true, true, true, true, true}, 15, 0.95f, 0, 1},
    };
    for (const ModeCase& c : cases) {
        SmoothFollowCs& follow = rig();
        frame();  // the first frame only starts it
        bool* flags[] = {&follow.Islongview, &follow.Islongview2, &follow.Islongview3, &follow.Islongview4,
                         &follow.Islongview5};
        for (int f = 0; f < 5; ++f) *flags[f] = c.flags[f];
        // Set after the starting frame, so that the one measured step begins from known values:
        // distance 10 and angle 50.
        follow.distance = 10;
        SmoothFollowCs::angle = 50;
        frame();
        const float dt = engine().time().deltaTime();
        // For "4 before 5" and a step of 0.02 s, the distance goes from 10 to 10 - 7 * 0.5 * 0.02
        // = 9.93 and the angle from 50 to 50 + 70 * 0.02 = 51.4.
        EXPECT_NEAR(follow.distance, 10 + (c.distance - 10) * c.distanceRate * dt, 1e-4f) << c.name;
        EXPECT_NEAR(SmoothFollowCs::angle, 50 + (c.angle - 50) * c.angleRate * dt, 1e-4f) << c.name;
    }
}

TEST_F(FollowCamera, CreationSetsTheViewFlagsByScene) {
    scene(camtest::kLevelScene);
    // Created asleep so that the flags can be set first; activation then runs the creation code
    // that overwrites them.
    engine::Object& level = asleep("Camera");
    auto& ride = level.addComponent<SmoothFollowCs>();
    ride.Islongview2 = ride.Islongview4 = ride.Islongview5 = true;
    level.setActive(true);
    EXPECT_EQ(SmoothFollowCs::mee.get(), &ride);
    EXPECT_FALSE(ride.Islongview || ride.Islongview2 || ride.Islongview3 || ride.Islongview4 ||
                 ride.Islongview5);

    scene(SmoothFollowCs::kMenuScene);
    engine::Object& menu = asleep("Camera");
    auto& garage = menu.addComponent<SmoothFollowCs>();
    garage.Islongview3 = true;
    menu.setActive(true);
    EXPECT_EQ(SmoothFollowCs::mee.get(), &garage);
    EXPECT_TRUE(garage.Islongview4);
    EXPECT_TRUE(garage.Islongview3);  // the menu leaves the scene's other flags alone
}

TEST_F(FollowCamera, HeightCatchesUpByItsDampingRate) {
    SmoothFollowCs& follow = rig();
    follow.Islongview = true;
    follow.height = 5;  // wanted: the target's 1 plus 5
    float expected = camera->transform().position().y;
    for (int f = 0; f < 5; ++f) {
        frame();
        // The gap shrinks by 2 per second times the step: with 0.02 s, the height goes from 3 to 3
        // + 3 * 0.04 = 3.12 in the first frame.
        expected += (6 - expected) * (2 * engine().time().deltaTime());
        EXPECT_NEAR(camera->transform().position().y, expected, 1e-4f) << "frame " << f;
    }
}

TEST_F(FollowCamera, MenuSceneMovesTheCameraButNeverReaimsIt) {
    rig(SmoothFollowCs::kMenuScene);
    // A pose turned well away from the target, so that any aiming at it would change the rotation.
    const engine::Quat pose = engine::Quat::euler(22, 120, 0);
    camera->transform().setRotation(pose);
    const Vec3 before = camera->transform().position();
    run(1);
    EXPECT_NE(camera->transform().position(), before);
    // Compared with the normalized pose because the check is exact and the transform holds a unit
    // quaternion.
    EXPECT_EQ(camera->transform().rotation(), pose.normalized());
}

TEST_F(FollowCamera, WithTimeStoppedOnlyTheHorizontalFollowGoesOn) {
    SmoothFollowCs& follow = rig();
    run(0.5);
    engine().time().setTimeScale(0);
    frame();  // the last distance change shows in this frame's placement
    const Vec3 before = camera->transform().position();
    const float headingBefore = heading(), distanceBefore = follow.distance,
                angleBefore = SmoothFollowCs::angle;
    // Moves sideways and up together to separate the two kinds of follow: x and z are placed
    // straight from the target, while y closes its gap by a step that is zero when delta time is
    // zero.
    target->transform().translate({5, 4, 0});
    frame();
    const Vec3 after = camera->transform().position();
    EXPECT_NEAR(after.x - before.x, 5, 1e-4f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
    EXPECT_FLOAT_EQ(after.y, before.y);  // height is damped, and no time passed
    EXPECT_FLOAT_EQ(follow.distance, distanceBefore);
    EXPECT_FLOAT_EQ(SmoothFollowCs::angle, angleBefore);
    EXPECT_NEAR(heading(), headingBefore, 0.01f);
}

TEST_F(FollowCamera, WithTimeStoppedAnOffsetCameraKeepsItsPose) {
    SmoothFollowCs& follow = rig();
    follow.MOffset = {0, 0.6f, 0};  // as the level scene sets it
    run(0.5);
    engine().time().setTimeScale(0);
    frame();
    const Vec3 position = camera->transform().position();
    const engine::Quat rotation = camera->transform().rotation();
    // Many frames with exact comparison expose an offset that piles up: 0.6 added again each frame
    // would lift the camera 120 units.
    for (int f = 0; f < 200; ++f) frame();
    EXPECT_EQ(camera->transform().position(), position);
    EXPECT_EQ(camera->transform().rotation(), rotation);
}

TEST_F(FollowCamera, SettledHeightDoesNotDependOnTheFrameRate) {
    float settled[3];
    const float rates[] = {30, 60, 144};
    for (int i = 0; i < 3; ++i) {
        SmoothFollowCs& follow = rig();
        follow.height = 2.5f;
        follow.MOffset = {0, 0.6f, 0};
        // Twenty simulated seconds at each rate, about 600, 1200 and 2880 frames, leave the damped
        // height time to settle.
        for (double t = 0; t < 20; t += 1 / rates[i]) {
            // Riding along flat ground.
            target->transform().translate({10 / rates[i], 0, 0});
            engine().frame(1 / rates[i]);
        }
        settled[i] = camera->transform().position().y;
        EXPECT_NEAR(settled[i], 1 + 2.5f + 0.6f, 0.01f) << rates[i] << " frames per second";
    }
    EXPECT_NEAR(settled[0], settled[2], 0.01f * settled[1]);
}

TEST_F(FollowCamera, DestroyedTargetLeavesTheCameraWhereItIs) {
    rig();
    run(0.5);
    // `follow.player` still refers to this object, and the fixture's `target` must not be used
    // from here on.
    engine().destroy(*target);
    // One frame passes with the target gone before the reference pose is taken.
    frame();
    const Vec3 position = camera->transform().position();
    const engine::Quat rotation = camera->transform().rotation();
    run(0.5);
    EXPECT_EQ(camera->transform().position(), position);
    EXPECT_EQ(camera->transform().rotation(), rotation);
}

// Only a rider state of 2 in the level scene stops the camera; no bike, states 0 and 1, or the
// menu scene let it follow.
TEST_F(FollowCamera, SettledCrashFreezesTheRideCameraButNotTheMenuOne) {
    struct Case {
        const char* scene;
        bool bike;
        int holded;
        bool moves;
    };
    const Case cases[] = {
        {camtest::kLevelScene, false, 0, true},      {camtest::kLevelScene, true, 0, true},
        {camtest::kLevelScene, true, 1, true},       {camtest::kLevelScene, true, 2, false},
        {SmoothFollowCs::kMenuScene, true, 2, true},
    };
    for (const Case& c : cases) {
        rig(c.scene);
        run(0.2);
        // A bike that never wakes: only its rider state is read.
        RBike* bike = c.bike ? &asleep("BikeBody").addComponent<RBike>() : nullptr;
        // Assigned by hand because a bike that stays asleep does not register itself, and assigned
        // when null too, so that no earlier case's bike counts.
        RBike::obj = bike;
        if (bike) bike->holded = c.holded;
        const Vec3 position = camera->transform().position();
        const engine::Quat rotation = camera->transform().rotation();
        // Without this move, a camera already in place could stand still even when it is free to
        // follow.
        target->transform().translate({3, 1, 0});
        frame();
        EXPECT_EQ(camera->transform().position() != position, c.moves) << c.scene << " holded " << c.holded;
        if (!c.moves) {
            EXPECT_EQ(camera->transform().rotation(), rotation);
        }
    }
}

TEST_F(FollowCamera, ChangeCamPutsLevel17AtTheBikesHeight) {
    struct Case {
        bool controller;
        int level;
        float height, rotation;
    };
    // Level 17 with a controller zeroes both values. Another level, or no controller at all, must
    // keep 2.5 and 30.
    for (const Case c : {Case{true, 17, 0, 0}, Case{true, 16, 2.5f, 30}, Case{false, 17, 2.5f, 30}}) {
        SmoothFollowCs& follow = rig();
        follow.height = 2.5f;
        follow.Mrotation = 30;
        // A controller that never wakes: only its level number is read.
        LevelHandler* level = c.controller ? &asleep("LevelHandler").addComponent<LevelHandler>() : nullptr;
        LevelHandler::mee = level;
        if (level) level->lvlNum = c.level;
        // Called directly with no frame run, so damping plays no part in the values checked.
        follow.ChangeCam();
        EXPECT_FLOAT_EQ(follow.height, c.height) << c.level;
        EXPECT_FLOAT_EQ(follow.Mrotation, c.rotation) << c.level;
    }
}

}  // namespace
