/*
 * Checks what happens when the bike or the rider's head touches hazards, level pieces, the finish
 * and a floor switch. The helpers put colliders into the ride's active scene; a test then either
 * hands one straight to a contact handler or holds the gas and lets the simulation bring the bike
 * to it. Results are read from the bike's `holded` and from LevelHandler's flags. Those flags are
 * static and so shared between rides, which is why tests that preset them do so after building the
 * Ride.
 */
#include <gtest/gtest.h>

#include "../menu/sound_rig.h"
#include "bike/collision_tester2d.h"
#include "bike/rcollision_tester.h"
#include "bike/switch_handler.h"
#include "engine/platform/vibration.h"
#include "engine/store/store.h"
#include "fixture_track.h"
#include "objects/collision_converter.h"

namespace {

using bikefix::Ride;

// Adds a tall trigger box at `x`. The default of 500 is far from the spots at 5 to 8 that the
// tests ride to, so the contact comes from the test's own handler call; a small `x` puts the box
// in the bike's way.
engine::Collider2D& trigger(Ride& ride, const std::string& name, const std::string& tag, float x = 500) {
    engine::Object& o = ride.world.engine().activeScene().createObject(name);
    o.setTag(tag);
    o.transform().setPosition({x, 1, 0});
    auto& box = o.addComponent<engine::BoxCollider2D>();
    box.setTrigger(true);
    box.setSize({1, 4});
    return box;
}

// The ride's body must have a RiderHead child with a tester on it, as neither lookup is checked
// for null.
RCollisionTester& head(Ride& ride) {
    return *ride.body->findChild("RiderHead")->getComponent<RCollisionTester>();
}

// Water fails the level and sets `holded` to 1, while the saw fails it, leaves `holded` at 0 and
// renames the object it hit. A tester marked as AI does none of this, and the switch, the finish
// and the wool are harmless to the head.
TEST(BikeContacts, TesterTriggerRules) {
    struct Case {
        const char* name;
        const char* tag;
        bool ai;
        bool fails;
        int holded;
        bool renamed;
    };
    const Case cases[] = {
        {"waterTrigger", "Untagged", false, true, 1, false},
        {"waterTrigger", "Untagged", true, false, 0, false},
        {"switchelectric", "Untagged", false, false, 0, false},
        {"Finish", "completetrig", false, false, 0, false},
        {"Pillow", "wool", false, false, 0, false},
        {"Saw", "Untagged", false, true, 0, true},
        {"Saw", "Untagged", true, false, 0, false},
    };
    // Each row gets its own Ride and expects the flags to start cleared, so a fail in one row must
    // not carry over into the next.
    for (const Case& c : cases) {
        Ride ride;
        ride.world.frame();
        engine::Collider2D& other = trigger(ride, c.name, c.tag);
        RCollisionTester& tester = head(ride);
        tester.IsAi = c.ai;
        tester.onTriggerEnter2D(other);
        EXPECT_EQ(LevelHandler::IsFail, c.fails) << c.name << " ai " << c.ai;
        EXPECT_EQ(ride.bike->holded, c.holded) << c.name << " ai " << c.ai;
        EXPECT_EQ(other.object().name() == "@hitobj", c.renamed) << c.name << " ai " << c.ai;
    }
}

TEST(BikeContacts, FinishCountsOnlyWhileTheLevelRuns) {
    struct Case {
        const char* what;
        bool failed, completed;
        bool finishes;
    };
    const Case cases[] = {
        {"running", false, false, true},
        {"after a fail", true, false, false},
        {"after the finish", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ride ride;
        ride.world.frame();
        engine::Collider2D& finish = trigger(ride, "Finish", "completetrig");
        LevelHandler::IsFail = c.failed;
        LevelHandler::IsComplete = c.completed;
        ride.bike->onTriggerEnter2D(finish);
        // After an earlier finish the flag is still set although this contact did nothing, so the
        // expectation joins both cases. The camera and the controls below tell the two apart.
        EXPECT_EQ(LevelHandler::IsComplete, c.completed || c.finishes);
        EXPECT_EQ(ride.level->FinalCam->activeSelf(), c.finishes);
        EXPECT_EQ(ride.bike->UiControls->activeSelf(), !c.finishes);
        EXPECT_EQ(ride.source->isPlaying(), !c.finishes) << "the engine sound stops at the finish";
        // The freeze is checked after half a second of running, unlike the effects above, which
        // must be there as soon as the handler returns.
        ride.world.run(0.5);
        EXPECT_EQ(ride.bike->body->isKinematic(), c.finishes) << "only a finish freezes the bike";
    }
}

/// A level piece as the tracks build it: the converter's object, a drawn child, and under that
/// the object of the 2D collider the bike touches. `converterOn` is "piece" or "drawn".
struct Piece {
    // Points into the scene, like `collider`; a Piece owns neither and must not outlive its ride.
    CollisionConverter* converter = nullptr;
    engine::Collider2D* collider = nullptr;
};
Piece piece(Ride& ride, const std::string& converterOn, bool trigger) {
    engine::Scene& scene = ride.world.engine().activeScene();
    engine::Object& root = scene.createObject("Piece");
    root.transform().setPosition({500, 0, 0});
    engine::Object& drawn = scene.createObject("Drawn", &root);
    drawn.addComponent<engine::MeshRenderer>().shape = engine::MeshShape::Box;
    engine::Object& edge = scene.createObject("Edge", &drawn);
    Piece p;
    // From the collider's object, "piece" puts the converter two levels up and any other word puts
    // it one level up, on the direct parent.
    p.converter = &(converterOn == "piece" ? root : drawn).addComponent<CollisionConverter>();
    auto& box = edge.addComponent<engine::BoxCollider2D>();
    box.setTrigger(trigger);
    p.collider = &box;
    return p;
}

// A collision converts the piece when the rider is still on, but a stay in a trigger does so only
// in state 1, after the throw-off and before the crash has settled. In both kinds of contact a
// converter on the direct parent is not used, so moving it in the object tree stops the piece from
// breaking.
TEST(BikeContacts, ThePieceHitFallsApartOnlyThroughTheConverterTwoLevelsUp) {
    struct Case {
        const char* what;
        bool collision;  // else a stay in a trigger
        int holded;      // the rider state before the contact
        const char* converterOn;
        bool converts;
    };
    const Case cases[] = {
        {"collision", true, 0, "piece", true},
        {"collision, converter on the parent", true, 0, "drawn", false},
        {"stay after the throw-off", false, 1, "piece", true},
        {"stay while riding", false, 0, "piece", false},
        {"stay after the crash settled", false, 2, "piece", false},
        {"stay, converter on the parent", false, 1, "drawn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ride ride;
        ride.world.frame();
        // The stay rows need a trigger and the collision rows a solid collider, hence the
        // negation.
        const Piece p = piece(ride, c.converterOn, !c.collision);
        ride.world.frame();
        // Set after the frames have run, so the handler sees exactly this state.
        ride.bike->holded = c.holded;
        if (c.collision) {
            engine::Collision2D hit;
            hit.collider = p.collider;
            head(ride).onCollisionEnter2D(hit);
        } else {
            head(ride).onTriggerStay2D(*p.collider);
        }
        // `_in` names the collider form the piece is in; "2D" means it was left alone.
        EXPECT_EQ(p.converter->_in, c.converts ? "3D" : "2D");
    }
}

TEST(BikeContacts, HazardAfterTheFinishDoesNothing) {
    Ride ride;
    ride.world.frame();
    // The same saw fails the level in the rules test above; the completed flag is the one
    // difference here.
    LevelHandler::IsComplete = true;
    engine::Collider2D& saw = trigger(ride, "Saw", "Untagged");
    head(ride).onTriggerEnter2D(saw);
    EXPECT_FALSE(LevelHandler::IsFail);
    EXPECT_EQ(saw.object().name(), "Saw");
}

TEST(BikeContacts, CollisionRunsTheSlowMotionAndThenStopsTheCamera) {
    Ride ride;
    // The camera has to exist before the first frame, in which the bike gives it its targets.
    auto& camera = ride.world.engine().activeScene().createObject("Camera").addComponent<SmoothFollowCs>();
    ride.world.frame();
    ASSERT_EQ(camera.player.get(), &ride.body->child(0)) << "the bike gave the camera its targets";
    // A hit without a collider still has to throw the rider off; there is just no piece to
    // convert.
    head(ride).onCollisionEnter2D(engine::Collision2D{});
    EXPECT_EQ(camera.player.get(), ride.body) << "the camera now follows the bike body";
    EXPECT_EQ(ride.bike->holded, 1);
    EXPECT_TRUE(LevelHandler::IsFail);
    EXPECT_FLOAT_EQ(ride.world.engine().time().timeScale(), 0.3f);
    // The waits are in real seconds. At scale 0.3, 0.6 s is 0.18 s of game time and 0.7 s is 0.21
    // s, so the slow motion must end between those two. The last two waits place the change of
    // `holded` to 2 between 1.9 and 2.1 s after that.
    ride.world.run(0.6);  // 0.18 s of game time
    EXPECT_FLOAT_EQ(ride.world.engine().time().timeScale(), 0.3f);
    ride.world.run(0.1);
    EXPECT_FLOAT_EQ(ride.world.engine().time().timeScale(), 1);
    ride.world.run(1.9);
    EXPECT_EQ(ride.bike->holded, 1);
    ride.world.run(0.2);
    EXPECT_EQ(ride.bike->holded, 2);
}

TEST(BikeContacts, RidingIntoALowBarCrashes) {
    Ride ride;
    engine::Object& bar = ride.world.engine().activeScene().createObject("Bar");
    bar.transform().setPosition({8, 1.9f, 0});
    // A solid box, not a trigger, covering heights 1.75 to 2.05, so the bike meets it through the
    // physics.
    bar.addComponent<engine::BoxCollider2D>().setSize({0.4f, 0.3f});
    ride.world.run(0.3);
    ride.hold("ForwardInput");
    ride.world.run(3);
    // Three seconds may be long enough for the state to move on from 1 to 2, so both are accepted.
    EXPECT_GE(ride.bike->holded, 1);
    EXPECT_TRUE(LevelHandler::IsFail);
}

TEST(BikeContacts, FinishLineCompletesOnce) {
    Ride ride;
    engine::Collider2D& finish = trigger(ride, "Finish", "completetrig", 6);
    engine::Object& effect = ride.world.engine().activeScene().createObject("Effect", &finish.object());
    effect.setActive(false);
    ride.world.run(0.3);
    ride.hold("ForwardInput");
    // Stops at the frame that completes the level, so the checks below see the effects of that
    // very frame. The limit of 300 keeps a bike that never arrives from hanging the test.
    for (int i = 0; i < 300 && !LevelHandler::IsComplete; ++i) ride.world.frame();
    ASSERT_TRUE(LevelHandler::IsComplete);
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_TRUE(ride.level->FinalCam->activeSelf());
    EXPECT_FALSE(ride.bike->UiControls->activeSelf());
    EXPECT_FALSE(ride.source->isPlaying());
    EXPECT_FLOAT_EQ(ride.source->volume(), 0);
    EXPECT_FALSE(LevelHandler::IsFail);
}

TEST(BikeContacts, ElectricFailsWithoutThrowingTheRiderOff) {
    Ride ride;
    trigger(ride, "Wire", "electric", 5);
    ride.world.run(0.3);
    ride.hold("ForwardInput");
    for (int i = 0; i < 300 && !LevelHandler::IsFail; ++i) ride.world.frame();
    EXPECT_TRUE(LevelHandler::IsFail);
    // Unlike water, which also sets `holded` to 1, the wire fails the level with the rider still
    // on the bike.
    EXPECT_EQ(ride.bike->holded, 0);
}

TEST(FloorSwitch, EveryHundredPressesSwitchesOffOneOfThree) {
    Ride ride;
    menu_test::addSoundManager(ride.world.engine());
    // The vibration setting is switched on so that the requests counted at the end are made.
    ride.world.engine().find<engine::Store>()->setString("vibration", "on");
    const auto& vibration = *ride.world.engine().find<engine::Vibration>();
    ride.world.frame();
    // Drops sounds from the start-up, so that the list compared below holds just the switch's
    // clicks.
    ride.world.engine().find<engine::Audio>()->clearEvents();
    engine::Scene& scene = ride.world.engine().activeScene();
    engine::Object& pad = scene.createObject("Pad");
    engine::Object& targets = scene.createObject("Targets");
    // Four targets for a switch that turns off three: the last one shows that it stops.
    for (int i = 0; i < 4; ++i) scene.createObject("Wire" + std::to_string(i), &targets);
    auto& sw = scene.createObject("switchelectric").addComponent<switchHandler>();
    sw.switchObj = &pad;
    sw.TargetObject = &targets;
    // 99 presses move the pad but switch nothing off; the next one is the hundredth.
    for (int i = 0; i < 99; ++i) sw.object().sendMessage("keepPress");
    EXPECT_TRUE(targets.child(0).activeSelf());
    EXPECT_EQ(pad.transform().localPosition(), (engine::Vec3{0, 0, -0.11f}));
    sw.object().sendMessage("keepPress");
    EXPECT_FALSE(targets.child(0).activeSelf());
    sw.object().sendMessage("LeavePress");
    EXPECT_EQ(pad.transform().localPosition(), (engine::Vec3{0, 0, 0.92f}));
    // Brings the total to 400 presses. The 200th and 300th switch off the second and third wires,
    // and the 400th must change nothing.
    for (int i = 0; i < 300; ++i) sw.keepPress();
    EXPECT_FALSE(targets.child(2).activeSelf());
    EXPECT_TRUE(targets.child(3).activeSelf()) << "at most three";
    EXPECT_EQ(sw.currentObjNum, 3);
    // A click and a buzz for each of the three, none for the fourth hundred.
    EXPECT_EQ(bikefix::plays(ride.world.engine()),
              std::vector<std::string>(3, "SoundManager/Buttons: click_2"));
    EXPECT_EQ(vibration.requestCount(), 3);
}

// Freezing takes both conditions: a scene named like "Game_ride" and a game that has not started.
// Changing either one leaves the front wheel free, and the back wheel is free in all rows.
TEST(WheelTester, FreezesTheFrontWheelBeforeTheStartInGameScenes) {
    struct Case {
        const char* scene;
        bool started;
        bool frozen;
    };
    for (const Case c :
         {Case{"Game_ride", false, true}, Case{"Game_ride", true, false}, Case{"ride", false, false}}) {
        Ride ride(1, 400, c.scene);
        // Set after the Ride is built, so the value holds whatever the set-up did to this static
        // flag.
        MoveCamera::Gamestarted = c.started;
        ride.world.run(0.5);
        const bool frozen =
            ride.bike->frontwheel->constraints() == engine::RigidbodyConstraints2D::FreezeRotation;
        EXPECT_EQ(frozen, c.frozen) << c.scene << " started " << c.started;
        EXPECT_EQ(ride.bike->backwheel->constraints(), engine::RigidbodyConstraints2D::None);
    }
}

}  // namespace
