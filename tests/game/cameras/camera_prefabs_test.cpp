/*
 * Places the camera prefabs in a new scene and checks both their wiring and their behaviour over
 * time. `place` makes the copy, `at` finds objects in it by full path, and the tests then read
 * components or run frames. A scene must exist before a prefab is placed. The start sequence keeps
 * class-wide state, which the base fixture resets around each test but which carries over between
 * two scenes of the same test.
 */
#include <string>
#include <vector>

#include "camera_world.h"
#include "cameras/countdown_cue.h"
#include "cameras/tap_to_skip.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

using camtest::CameraWorld;

class CameraPrefabs : public CameraWorld {
protected:
    // A missing prefab throws with its name. GoogleTest's ASSERT macros need a function returning
    // void, so they cannot be used in a helper that returns a reference.
    engine::Object& place(const std::string& prefab) {
        engine::Object* copy = engine().instantiatePrefab(prefab);
        if (!copy) throw std::runtime_error("no prefab " + prefab);
        return *copy;
    }
    engine::Object& at(const std::string& path) {
        engine::Object* o = engine().activeScene().findPath(path);
        if (!o) throw std::runtime_error("nothing at " + path);
        return *o;
    }
};

TEST_F(CameraPrefabs, GameCamerasHoldsTheLevelChaseAndFinishCameras) {
    scene();
    place("GameCameras");
    engine::Object& level = at("GameCameras/LevelCamera");
    EXPECT_EQ(level.tag(), "MainCamera");
    ASSERT_NE(level.getComponent<engine::Camera>(), nullptr);
    EXPECT_FALSE(level.getComponent<engine::Camera>()->drawsLayer(5));
    auto* follow = level.getComponent<SmoothFollowCs>();
    ASSERT_NE(follow, nullptr);
    // The follow camera is off at first, yet already registered as the shared one, so it can be
    // reached before the start sequence switches it on.
    EXPECT_FALSE(follow->enabled());
    EXPECT_EQ(SmoothFollowCs::mee.get(), follow);
    auto* sequence = level.getComponent<MoveCamera>();
    ASSERT_NE(sequence, nullptr);
    // Addresses are compared, so the references must point at the objects of this copy, not merely
    // at ones of the same name.
    EXPECT_EQ(sequence->Targetobj.get(), &at("GameCameras/GlideTarget"));
    EXPECT_EQ(sequence->bg.get(), &at("GameCameras/StartCanvas/Backdrop"));
    EXPECT_EQ(sequence->textstart.get(), &at("GameCameras/StartCanvas/CountText"));
    EXPECT_NE(level.getComponent<CountdownCue>(), nullptr);
    EXPECT_NE(at("GameCameras/LevelCamera/SkipTap").getComponent<TapToSkip>(), nullptr);

    engine::Object& chaseRig = at("GameCameras/ChaseCamera");
    auto* chase = chaseRig.getComponent<CameraFollow>();
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(CameraFollow::mee.get(), chase);
    EXPECT_TRUE(chase->follow);
    EXPECT_EQ(chase->parenObj.get(), &at("GameCameras/FinishPivot"));
    engine::Object& finish = at("GameCameras/ChaseCamera/FinalCam");
    EXPECT_EQ(&chaseRig.child(0), &finish);  // the child the finish shot swings in
    EXPECT_FALSE(finish.activeSelf());
    EXPECT_NE(finish.getComponent<engine::Camera>(), nullptr);
}

TEST_F(CameraPrefabs, GameCamerasPlaysTheFirstStartAndThenRidesAtOnce) {
    scene();
    place("GameCameras");
    auto* follow = at("GameCameras/LevelCamera").getComponent<SmoothFollowCs>();
    auto* label = at("GameCameras/StartCanvas/CountText").getComponent<engine::Text>();
    std::vector<std::string> shown;
    while (engine().time().time() < MoveCamera::kGlideSeconds + 0.1f) {
        frame();
        // A text is recorded only when it differs from the last, because each count stays up for
        // many frames. The empty texts before "3" and after "Go" are part of the expected
        // sequence.
        if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "3", "2", "1", "Go", ""}));
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(at("GameCameras/LevelCamera/SkipTap").activeSelf());

    // The second scene lives in the same world and nothing resets MoveCamera in between, so this
    // start finds the first one already played. One frame is then enough to have the follow camera
    // on and the backdrop gone.
    scene();
    place("GameCameras");
    frame();
    EXPECT_TRUE(at("GameCameras/LevelCamera").getComponent<SmoothFollowCs>()->enabled());
    EXPECT_FALSE(at("GameCameras/StartCanvas/Backdrop").activeSelf());
}

TEST_F(CameraPrefabs, TappingTheScreenDuringTheGlideSkipsIt) {
    scene();
    place("GameCameras");
    run(1);
    const auto* render = engine().find<engine::Render>();
    // The tap lands away from the centre, so the tap area has to reach beyond the middle of the
    // screen. `click` runs a frame between press and release, so the result can be read at once.
    click({render->screenWidth() * 0.3f, render->screenHeight() * 0.6f});
    EXPECT_TRUE(MoveCamera::Gamestarted);
    EXPECT_TRUE(at("GameCameras/LevelCamera").getComponent<SmoothFollowCs>()->enabled());
}

TEST_F(CameraPrefabs, MenuCameraFramesTheShowcasePointFromTheSide) {
    scene(SmoothFollowCs::kMenuScene);
    place("MenuCamera");
    engine::Object& camera = at("MenuCamera/Camera");
    EXPECT_EQ(camera.tag(), "MainCamera");
    auto* follow = camera.getComponent<SmoothFollowCs>();
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->enabled());
    EXPECT_TRUE(follow->Islongview4);
    engine::Object& showcase = at("MenuCamera/ShowcasePoint");
    EXPECT_EQ(follow->player.get(), &showcase);
    // The pose is taken before the eight seconds in which distance and angle settle, and must be
    // exactly the same after them.
    const engine::Quat pose = camera.transform().rotation();
    run(8);
    EXPECT_NEAR(follow->distance, 3, 0.01f);
    EXPECT_NEAR(SmoothFollowCs::angle, 120, 0.1f);
    EXPECT_EQ(camera.transform().rotation(), pose);
    // Whatever stands on the showcase point is in front of the camera, near the middle of the picture.
    const engine::Vec3 seen =
        camera.getComponent<engine::Camera>()->worldToView(showcase.transform().position());
    // Depth is checked first because the ratios below divide by it: a point behind the camera
    // would give negative ratios and pass. At a depth of 3, the limit of 0.1 allows 0.3 units
    // sideways.
    EXPECT_GT(seen.z, 2);
    EXPECT_LT(std::abs(seen.x) / seen.z, 0.1f);
    EXPECT_LT(std::abs(seen.y) / seen.z, 0.3f);
}

}  // namespace
