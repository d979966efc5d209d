/*
 * Checks what one level start does to the scene. A test builds a fresh LevelRig, which stores the
 * level number and creates the scene, then presets store values, controller fields or extra
 * objects, and only after that calls startLevel, whose single frame applies the level. The
 * assertions then read the controller, level roots, vehicles, cameras, recorded audio and the
 * store. The end flags and the `mee` references are class-wide, so tests set or read them without
 * going through a particular object. The last test turns to the report built from that state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../menu/sound_rig.h"
#include "cameras/camera_follow.h"
#include "cameras/smooth_follow_cs.h"
#include "level/level_data.h"
#include "level/level_registration.h"
#include "level_rig.h"

namespace {

using level_test::LevelRig;

// The number played is also written back: a stored 51 plays level 1 and leaves `leveldata` at 1,
// so the store does not stay out of range.
TEST(LevelStart, StoredLevelPicksLevelVehicleAndStartPoint) {
    struct Case {
        int stored;
        int played;
        int vehicle;
    };
    // Past the last level the game wraps to the first; below 1 is taken as 1 as well.
    for (Case c :
         {Case{1, 1, 1}, Case{8, 8, 6}, Case{23, 23, 12}, Case{51, 1, 1}, Case{0, 1, 1}, Case{-3, 1, 1}}) {
        LevelRig rig(c.stored);
        // No case expects vehicle 7, so this stored selection shows that the level alone decides
        // which vehicle is ridden.
        rig.store().setInt("selectedvehicledata", 7);
        // The camera has to be in the scene before the start, because its target is checked right
        // after that one frame.
        engine::Object& chase = rig.engine().activeScene().createObject("Chase");
        chase.addComponent<CameraFollow>();
        rig.startLevel();
        LevelHandler& h = rig.handler();
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        EXPECT_EQ(LevelHandler::mee.get(), &h);
        EXPECT_EQ(h.lvlNum, c.played);
        EXPECT_EQ(h.vehicleNumber(), c.vehicle);
        EXPECT_EQ(rig.store().getInt("leveldata"), c.played);
        // Levels and vehicles count from 1 but their lists from 0. Exactly one of each may be
        // active, so a leftover active root or vehicle fails here too.
        for (int i = 1; i <= 50; ++i) EXPECT_EQ(h.AllLevels[i - 1]->activeSelf(), i == c.played) << i;
        for (int i = 1; i <= 13; ++i) EXPECT_EQ(rig.vehicle(i).activeSelf(), i == c.vehicle) << i;
        // The expected start point lies at ten times the level number: level 23 puts vehicle 12 at
        // x = 230, and a stored 51 puts vehicle 1 at x = 10.
        EXPECT_FLOAT_EQ(rig.vehicle(c.vehicle).transform().position().x, 10.0f * c.played);
        EXPECT_FLOAT_EQ(rig.vehicle(c.vehicle).transform().position().y, 2);
        EXPECT_EQ(CameraFollow::mee->target.get(), &rig.vehicle(c.vehicle));
        EXPECT_EQ(h.lvlNumtxt->text, "Level " + std::to_string(c.played));
    }
}

TEST(LevelStart, StartsTheLevelMusicAndAdaptsTheFollowCamera) {
    struct Case {
        int level;
        float height;  // of the follow camera after the level start
    };
    for (const Case c : {Case{17, 0}, Case{3, 2.5f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelRig rig(c.level);
        menu_test::addSoundManager(rig.engine());
        auto& follow = rig.engine().activeScene().createObject("Camera").addComponent<SmoothFollowCs>();
        // Set before the start, so that level 3 shows the height left alone and level 17 shows it
        // brought down to 0.
        follow.height = 2.5f;
        // Drops whatever was recorded while the scene was being set up; only sounds from the level
        // start count below.
        rig.engine().find<engine::Audio>()->clearEvents();
        rig.startLevel();
        EXPECT_FLOAT_EQ(follow.height, c.height);
        std::vector<std::string> played;
        for (const engine::AudioEvent& e : rig.engine().find<engine::Audio>()->events())
            if (e.kind == engine::AudioEventKind::Play) played.push_back(e.source + ": " + e.clip);
        // Comparing the whole list also fails on a second start of the music or on any other clip
        // played in that frame.
        EXPECT_EQ(played, (std::vector<std::string>{"SoundManager/Music: music_level"}));
    }
}

TEST(LevelStart, ReversedControlsOnlyOnTheLevelsRiddenBackwards) {
    for (int level : {1, 2, 3, 7, 12, 36, 37}) {
        LevelRig rig(level);
        // Starting from true, the flag has to be cleared on levels 1, 3, 12 and 37 and must still
        // be true on 2, 7 and 36.
        rig.handler().needReverseControls = true;  // whatever a previous attempt had
        rig.startLevel();
        EXPECT_EQ(rig.handler().needReverseControls, level == 2 || level == 7 || level == 36) << level;
    }
}

TEST(LevelStart, OpponentRaisepowerAndConfiguredSoundsFollowTheLevel) {
    struct Case {
        int level;
        bool opponent;
        int raisepower;  // of vehicle 11
        int sound;
    };
    // The scene configures sound index 4 and a wheelie factor of 60 on vehicle 11.
    for (Case c :
         {Case{12, true, 60, 2}, Case{25, false, 60, 2}, Case{15, false, 10, 0}, Case{16, false, 60, 0},
          Case{26, false, 60, 4}, Case{46, false, 60, 4}, Case{3, false, 60, 1}}) {
        LevelRig rig(c.level);
        // Presets go in before the start, which may replace them. Levels 26 and 46 name no sound
        // of their own, so the 4 survives, while level 3 turns it into 1.
        rig.handler().vehiclsndnum = 4;
        rig.handler().AllVehicles[10]->Raisepower = 60;
        rig.startLevel();
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(rig.handler().Aivehicle[1]->activeSelf(), c.opponent);
        EXPECT_FALSE(rig.handler().Aivehicle[0]->activeSelf());
        // Levels 15 and 16 both ride vehicle 11, yet only level 15 lowers its factor from 60 to
        // 10; the change belongs to the level, not to the vehicle.
        EXPECT_EQ(rig.handler().AllVehicles[10]->Raisepower, c.raisepower);
        EXPECT_EQ(rig.handler().vehiclsndnum, c.sound);
    }
}

TEST(LevelStart, ResetsTheEndFlagsShowsCoinsAndRunsTheHintCheck) {
    LevelRig rig(1);
    rig.store().setInt("coinsdata", 1500);
    // The flags are static and outlive a controller, so without the reset a new attempt would
    // begin as already finished or failed.
    LevelHandler::IsComplete = true;
    LevelHandler::IsFail = true;
    rig.startLevel();
    EXPECT_FALSE(LevelHandler::IsComplete);
    EXPECT_FALSE(LevelHandler::IsFail);
    EXPECT_EQ(rig.handler().LcCoinsTxt->text, "1500");
    EXPECT_EQ(rig.handler().LfCoinsTxt->text, "1500");
    EXPECT_EQ(rig.handler().coinTotal(), 1500);
    // The first level's check marks both hints as seen.
    EXPECT_EQ(rig.store().getInt("helpnum"), 2);
}

TEST(LevelStart, ThemeOfTheActiveLevelSetsFogCameraPictureAndHeight) {
    LevelRig rig(4);
    engine::Object& cam = rig.engine().activeScene().createObject("LevelCam");
    auto& camera = cam.addComponent<engine::Camera>();
    rig.handler().mCam = &camera;
    engine::Object& finishCam = rig.engine().activeScene().createObject("FinalCam");
    auto& finishCamera = finishCam.addComponent<engine::Camera>();
    // The finish camera's object is switched off, yet its camera must receive the sky colour,
    // ready for when it is shown.
    finishCam.setActive(false);
    rig.handler().FinalCam = &finishCam;
    engine::Object& root = *rig.handler().AllLevels[3];
    engine::Object& scenery = rig.engine().activeScene().createObject("Scenery", &root);
    scenery.setActive(false);
    // Distinct x and z values prove that only the height is replaced: (3, 1, 7) becomes (3, -6,
    // 7).
    scenery.transform().setLocalPosition({3, 1, 7});
    auto& theme = root.addComponent<LevelData>();
    theme.EnvironObject = &scenery;
    theme.EnviYpos = -6;
    theme.fogColor = {0.1f, 0.2f, 0.3f, 1};
    theme.CameraColor = {0.7f, 0.6f, 0.5f, 1};
    theme.themeNum = 2;
    rig.startLevel();
    // One more frame gives the theme component on the level root its turn after the level start.
    rig.world.frame();
    EXPECT_EQ(LevelData::mee.get(), &theme);
    EXPECT_TRUE(scenery.activeSelf());
    EXPECT_EQ(rig.engine().find<engine::Render>()->fog().colour, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(camera.backgroundColor, (engine::Color{0.7f, 0.6f, 0.5f, 1}));
    EXPECT_EQ(finishCamera.backgroundColor, camera.backgroundColor) << "the finish shot shows the same sky";
    // `themeNum` is used as an index from 0, so theme 2 shows the third picture.
    EXPECT_TRUE(rig.handler().themimage[2]->activeSelf());
    EXPECT_FALSE(rig.handler().themimage[0]->activeSelf());
    EXPECT_EQ(scenery.transform().localPosition(), (engine::Vec3{3, -6, 7}));
}

TEST(LevelStart, LevelWithoutSceneryKeepsTheScenesTheme) {
    LevelRig rig(4);
    engine::Object& cam = rig.engine().activeScene().createObject("LevelCam");
    auto& camera = cam.addComponent<engine::Camera>();
    camera.backgroundColor = {0.3f, 0.3f, 0.3f, 1};
    rig.handler().mCam = &camera;
    auto& theme = rig.handler().AllLevels[3]->addComponent<LevelData>();
    // Red would be easy to spot: with no `EnvironObject` set, this colour must be ignored and the
    // camera must stay grey, although the component still registers itself.
    theme.CameraColor = {1, 0, 0, 1};
    rig.startLevel();
    rig.world.frame();
    EXPECT_EQ(LevelData::mee.get(), &theme);
    EXPECT_EQ(camera.backgroundColor, (engine::Color{0.3f, 0.3f, 0.3f, 1}));
    for (const auto& picture : rig.handler().themimage) EXPECT_FALSE(picture->activeSelf());
}

TEST(LevelReport, LevelFieldsWhileAControllerLivesStoreFieldsAlways) {
    {
        // The block ends this rig's life before the second report, which must find no controller.
        LevelRig rig(9);
        rig.store().setInt("coinsdata", 700);
        rig.startLevel();
        // Set after the start, because the start clears both end flags.
        LevelHandler::IsFail = true;
        engine::Report report;
        game::reportLevel(rig.engine(), report);
        // The hash and the ride time are matched by form only; the rest is exact. Vehicle 7
        // follows from level 9, and one ride frame from the single frame run.
        EXPECT_THAT(report.toJson(), ::testing::MatchesRegex(
                                         R"(\{"level": 9, "vehicle": 7, "outcome": "fail", "rideFrames": 1, )"
                                         R"("poseHash": "[0-9a-f]{16}", "rideSeconds": [0-9.e-]+, )"
                                         R"("leveldata": 9, "coinsdata": 700\})"));
    }
    // Without a controller the level fields are left out altogether, and store keys that were
    // never written are reported as 0.
    fixtures::GameWorld world;
    world.engine().newScene("empty");
    engine::Report report;
    game::reportLevel(world.engine(), report);
    EXPECT_EQ(report.toJson(), R"({"leveldata": 0, "coinsdata": 0})");
}

}  // namespace
