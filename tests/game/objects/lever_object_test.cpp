/*
 * Checks what each kind of lever prop does when something enters, stays in or leaves its trigger
 * volume. A test creates props and sets their fields, then creates visitors, which already runs
 * frames, and moves those visitors in and out by position. Results are read from the target's
 * pose, tweens and material, from the messages the visitor's parent received, and from sounds and
 * vibrations. The two switch flags are static and shared by all props, and the sound manager is
 * reached through a static reference, so both can matter beyond a single object.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics3d/physics3d.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "game_world.h"
#include "menu/sound_manger.h"
#include "objects/lever_object.h"

namespace {

using engine::Object;
using engine::Vec3;

/// Stands in for the bike: records the messages the props send it.
class MessageLog : public engine::Behaviour {
public:
    // Registers the handlers under the names the props send; a name missing here would leave
    // received empty.
    MessageLog() {
        operation("MakeStableinCircle", &MessageLog::circle);
        operation("SetBoosterForce", &MessageLog::booster);
    }
    std::vector<std::string> received;

private:
    void circle() { received.push_back("MakeStableinCircle"); }
    void booster() { received.push_back("SetBoosterForce"); }
};

/// A prop's trigger volume at the origin and visitors (small boxes, each under a parent that
/// records messages) that start far away and are moved into it.
class LeverTest : public ::testing::Test {
protected:
    LeverTest() : scene(world.engine().newScene("levers")) {}

    // Optional, as props must also work with no sound manager in the scene. The prefab's instance
    // has to become the shared one, or the tests would listen to a different object than the props
    // use.
    void addSoundManager() {
        sound = world.engine().instantiatePrefab("SoundManager")->getComponent<soundManger>();
        ASSERT_EQ(soundManger::mee.get(), sound);
    }
    // The volume is 2 wide and centred on the object, so it reaches 1 to each side. Props of one
    // test stand 10 apart in z, which keeps a visitor from touching two at once.
    LeverObject& prop(MyEnum kind) {
        Object& o = scene.createObject("Prop");
        auto& box = o.addComponent<engine::BoxCollider3D>();
        box.isTrigger = true;
        box.size = {2, 2, 2};
        auto& lever = o.addComponent<LeverObject>();
        lever.ObjType = kind;
        return lever;
    }
    /// A part to act on, with a renderer for the button materials.
    Object& part(const std::string& name, Vec3 at = {}) {
        Object& o = scene.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::MeshRenderer>().shape = engine::MeshShape::Box;
        return o;
    }
    // The holder matters as much as the visitor: messages go to the parent, so each visitor gets
    // its own recorder.
    Object& visitor(const std::string& name) {
        Object& holder = scene.createObject(name + "Holder");
        holder.addComponent<MessageLog>();
        Object& o = scene.createObject(name, &holder);
        // Visitors wait at x = 50, 55, 60 and so on, clear of each other and of the props.
        o.transform().setPosition({50 + 5.0f * static_cast<float>(holders++), 0, 0});
        o.addComponent<engine::BoxCollider3D>().size = {0.5f, 0.5f, 0.5f};
        steps(1);  // in the world where it stands, so that the move into a volume is a move
        return o;
    }
    /// Moves a visitor and runs until the trigger has had time to report: the pose reaches the
    /// physics in one step, the overlap is reported after the next.
    void moveTo(Object& o, Vec3 at) {
        o.transform().setPosition(at);
        steps(2);
    }
    // Counts physics steps rather than frames, because a frame need not run exactly one step.
    void steps(std::uint64_t n) {
        const std::uint64_t until = world.engine().time().fixedStepCount() + n;
        while (world.engine().time().fixedStepCount() < until) world.frame();
    }
    void enter(Object& o) { moveTo(o, {0, 0, 0}); }
    // x = 30 is outside the prop volumes and short of where new visitors are placed.
    void leave(Object& o) { moveTo(o, {30, 0, 0}); }
    static std::vector<std::string>& messages(Object& o) {
        return o.parent()->getComponent<MessageLog>()->received;
    }
    // A running total, so a test compares it with the value taken beforehand.
    int vibrations() { return world.engine().find<engine::Vibration>()->requestCount(); }
    bool tweening(const Object& o) { return world.engine().find<engine::Tweens>()->isTweening(o); }
    // Gives "-" for a missing source, one that is not playing and one without a clip, so that
    // silence can stand in the table like a clip name.
    static std::string clipOn(const engine::Ref<engine::AudioSource>& source) {
        return source && source->isPlaying() && source->clip() ? source->clip()->name() : "-";
    }

    fixtures::GameWorld world;
    engine::Scene& scene;
    soundManger* sound = nullptr;
    int holders = 0;
};

// One row of expectations: which kind is entered, by whom, and what must follow. The clips and the
// vibration count apply only to the run with a sound manager; the rest must hold in both.
struct EnterCase {
    MyEnum kind;
    const char* visitor;
    bool hidesItself;
    const char* effectsClip;  // on extramsource, "-" for none
    const char* buttonClip;   // on btn1source
    int vibrations;
    const char* message;  // to the visitor's parent, "" for none
    bool movesTarget;     // a tween on TargetObj
    bool s1, s2;
};

void PrintTo(const EnterCase& c, std::ostream* out) {
    *out << "kind " << static_cast<int>(c.kind) << " entered by " << c.visitor;
}

class LeverEnter : public LeverTest, public ::testing::WithParamInterface<std::tuple<EnterCase, bool>> {};

TEST_P(LeverEnter, DoesWhatItsKindSaysForWhatEntered) {
    const auto& [c, withSound] = GetParam();
    if (withSound) addSoundManager();
    // Without a sound manager both sides are null, which also catches a reference left behind by
    // an earlier test.
    ASSERT_EQ(soundManger::mee.get(), sound);
    LeverObject& lever = prop(c.kind);
    Object& target = part("Target");
    lever.TargetObj = &target;
    // Away from the target's position at the origin, so a tween has some distance to cover.
    lever.RotPos = {0, 2, 0};
    lever.BtnMaterial = world.engine().assets().find<engine::Material>("ButtonPressed");
    // Made after the fields are set, because this call runs frames. The prop starts during them
    // and clears the static switch flags an earlier test may have left set.
    Object& v = visitor(c.visitor);
    const int before = vibrations();

    enter(v);
    EXPECT_EQ(!lever.object().activeSelf(), c.hidesItself);
    EXPECT_EQ(tweening(target), c.movesTarget);
    EXPECT_EQ(LeverObject::S1, c.s1);
    EXPECT_EQ(LeverObject::S2, c.s2);
    // Switches press their button on entering, lifts while the bike stays.
    const bool pressed = c.s1 || c.s2 || c.kind == MyEnum::liftswitch1 || c.kind == MyEnum::liftswitch2;
    // The part is created without a material, so null means that the button was never touched.
    EXPECT_EQ(target.getComponent<engine::MeshRenderer>()->material, pressed ? lever.BtnMaterial : nullptr);
    std::vector<std::string> expected;
    if (*c.message) expected.push_back(c.message);
    EXPECT_EQ(messages(v), expected);
    if (withSound) {
        EXPECT_EQ(clipOn(sound->extramsource), c.effectsClip);
        EXPECT_EQ(clipOn(sound->btn1source), c.buttonClip);
        EXPECT_EQ(vibrations() - before, c.vibrations);
    } else {
        EXPECT_EQ(vibrations(), before) << "no sound manager: silent and still";
    }
}

// The falling object's routine is checked on its own below; entering only starts it.
const EnterCase kEnterCases[] = {
    {MyEnum::cubesSnd, "Rock", true, "crash_1", "click_2", 1, "", false, false, false},
    {MyEnum::cubesSnd, "BikeBody", true, "crash_1", "click_2", 1, "", false, false, false},
    {MyEnum::RotateIT, "Rock", true, "crash_1", "-", 1, "", true, false, false},
    {MyEnum::hammer1, "Rock", true, "-", "-", 0, "", true, false, false},
    {MyEnum::Fallingobj, "jeepCollider", false, "-", "click_2", 1, "", false, false, false},
    {MyEnum::Fallingobj, "BikeBody", false, "-", "-", 0, "", false, false, false},
    {MyEnum::spinCircle, "BikeBody", false, "-", "-", 0, "MakeStableinCircle", false, false, false},
    {MyEnum::spinCircle, "bikebody", false, "-", "-", 0, "", false, false, false},
    {MyEnum::booster, "BikeBody", false, "-", "-", 0, "SetBoosterForce", false, false, false},
    {MyEnum::booster, "jeepCollider", false, "-", "-", 0, "", false, false, false},
    {MyEnum::swtch1, "BikeBody", false, "click_2", "-", 1, "", false, true, false},
    {MyEnum::switch2, "BikeBody", false, "click_2", "-", 0, "", false, false, true},
    {MyEnum::swtch1, "Rock", false, "-", "-", 0, "", false, false, false},
    {MyEnum::liftswitch1, "BikeBody", false, "-", "-", 0, "", false, false, false},
    {MyEnum::liftswitch2, "BikeBody", false, "-", "-", 0, "", false, false, false},
};

// Runs each of the 15 rows with and without sound, 30 tests in all.
INSTANTIATE_TEST_SUITE_P(Kinds, LeverEnter,
                         ::testing::Combine(::testing::ValuesIn(kEnterCases), ::testing::Bool()),
                         [](const auto& info) {
                             // Kind and visitor together keep the names apart; for spinCircle,
                             // BikeBody and bikebody differ only in case, which is the very thing
                             // those two rows compare.
                             const EnterCase& c = std::get<0>(info.param);
                             return "kind" + std::to_string(static_cast<int>(c.kind)) + "_" + c.visitor +
                                    (std::get<1>(info.param) ? "_withSound" : "_silent");
                         });

TEST_F(LeverTest, SwitchPairMovesEveryMechanismOnceAfterBothArePressedInEitherOrder) {
    addSoundManager();
    // Stands at the origin, so enter() and leave() work this switch, while the first one is
    // reached by moving to z = 10.
    LeverObject& second = prop(MyEnum::switch2);
    LeverObject& first = prop(MyEnum::swtch1);
    first.object().transform().setPosition({0, 0, 10});
    Object& gate = part("Gate", {0, 5, 40});
    Object& lift = part("Lift", {0, 0, 60});
    first.MTargetObj = &gate;
    first.RotPos = {0, 9, 40};
    // Half a second, so the one-second runs below leave time for the movement to finish.
    first.falltime = 0.5f;
    LeverObject& liftSwitch = prop(MyEnum::liftswitch1);  // a lift of the same level moves too
    liftSwitch.object().transform().setPosition({0, 0, -10});
    liftSwitch.MTargetObj = &lift;
    liftSwitch.RotPos = {0, 3, 60};
    liftSwitch.falltime = 0.5f;
    Object& bike = visitor("BikeBody");
    Object& rock = visitor("Rock");

    // Passes through the second switch and must leave both flags down.
    enter(rock);  // not the bike: counts for nothing
    leave(rock);
    enter(bike);  // the second switch first
    leave(bike);
    enter(bike);  // and again
    leave(bike);
    world.run(1);
    EXPECT_TRUE(LeverObject::S2);
    EXPECT_FALSE(LeverObject::S1);
    EXPECT_EQ(gate.transform().position().y, 5) << "one switch is not enough";

    moveTo(bike, {0, 0, 10});
    EXPECT_TRUE(LeverObject::S1);
    // Each prop keeps its own mark of having moved, the lift switch included, although the bike
    // never entered that one.
    EXPECT_TRUE(first.Ronce && second.Ronce && liftSwitch.Ronce);
    world.run(1);
    EXPECT_NEAR(gate.transform().position().y, 9, 1e-4f);
    EXPECT_NEAR(lift.transform().position().y, 3, 1e-4f);

    // Put back by hand, so that a second movement would show as a return to 9.
    gate.transform().setPosition({0, 5, 40});
    leave(bike);
    moveTo(bike, {0, 0, 10});
    world.run(1);
    EXPECT_EQ(gate.transform().position().y, 5) << "the mechanism moves once";
}

// The flags are static and outlive the props that set them, so without this reset a new level
// could begin with its switches already pressed.
TEST_F(LeverTest, EveryPropThatStartsReleasesBothSwitches) {
    LeverObject::S1 = true;
    LeverObject::S2 = true;
    Object& later = scene.createObject("Later");
    later.setActive(false);
    // A kind that has nothing to do with switches, to show that the reset does not depend on
    // ObjType.
    later.addComponent<LeverObject>().ObjType = MyEnum::booster;
    later.setActive(true);
    // The reset is looked for after a frame, not straight after switching the object on.
    world.frame();
    EXPECT_FALSE(LeverObject::S1);
    EXPECT_FALSE(LeverObject::S2);
}

TEST_F(LeverTest, WaitingLiftMovesOnlyAfterTheBikeHasStoodOnItLongEnough) {
    LeverObject& lever = prop(MyEnum::liftswitch2);
    Object& button = part("Button");
    Object& lift = part("Lift", {10, 0, 0});
    lever.TargetObj = &button;
    lever.MTargetObj = &lift;
    lever.RotPos = {10, 4, 0};
    lever.BtnMaterial = world.engine().assets().find<engine::Material>("ButtonPressed");
    lever.BtnOrgMaterial = world.engine().assets().find<engine::Material>("ButtonReleased");
    auto* renderer = button.getComponent<engine::MeshRenderer>();
    Object& bike = visitor("BikeBody");
    Object& rock = visitor("Rock");

    enter(bike);
    world.run(2.3);
    // Close below the 2.5 s limit, which shows that the time is counted from the bike's arrival
    // and that the lift is still waiting.
    EXPECT_GT(lever.timer, 2.2f);
    EXPECT_EQ(renderer->material, lever.BtnMaterial);
    EXPECT_EQ(lift.transform().position().y, 0) << "under 2.5 s nothing moves";
    // The bike stays inside all the while; only the rock comes and goes.
    enter(rock);
    leave(rock);  // anything leaving restarts the count
    EXPECT_LT(lever.timer, 0.1f);
    EXPECT_EQ(renderer->material, lever.BtnMaterial) << "only the bike leaving releases the button";
    // Without the restart the count would stand near 4.6 s and the lift would have moved.
    world.run(2.3);
    EXPECT_EQ(lift.transform().position().y, 0);

    // Brings the count to about 2.8 s, which gives the lift roughly 0.3 s of slow movement and
    // explains the low ceiling of 0.2 below.
    world.run(0.5);
    const float y = lift.transform().position().y;
    EXPECT_GT(y, 0);
    // Each step goes 0.15 * 0.02 of the way: about 0.012 units per step from 4 units away.
    EXPECT_LT(y, 0.2f);
    leave(bike);
    EXPECT_EQ(lever.timer, 0);
    EXPECT_EQ(renderer->material, lever.BtnOrgMaterial);
    world.run(1);
    EXPECT_EQ(lift.transform().position().y, y) << "the lift stays where it is";
}

TEST_F(LeverTest, LiftMovesTowardsItsGoalOnlyWhileTheBikeStandsOnIt) {
    LeverObject& lever = prop(MyEnum::liftswitch1);
    Object& lift = part("Lift", {10, 0, 0});
    lever.MTargetObj = &lift;
    lever.RotPos = {10, 4, 0};
    Object& bike = visitor("BikeBody");
    Object& rock = visitor("Rock");
    enter(rock);
    world.run(1);
    EXPECT_EQ(lift.transform().position().y, 0) << "only the bike moves it";

    const std::uint64_t steps = world.engine().time().fixedStepCount();
    // Set directly instead of through enter(), which would run two steps and could pass the first
    // movement. The loop below then stops at the first frame in which the lift has moved, and that
    // one step is 0.08 of the 4 units.
    bike.transform().setPosition({0, 0, 0});
    while (lift.transform().position().y == 0) world.frame();
    // The stay report comes a step after the bike arrives; one step goes 0.02 of the way.
    EXPECT_FLOAT_EQ(lift.transform().position().y, 4 * 0.02f);
    // Bounds the delay between the bike's arrival and the first movement to three physics steps.
    EXPECT_LE(world.engine().time().fixedStepCount() - steps, 3u);
    world.run(1);
    const float y = lift.transform().position().y;
    // After a second the lift is well on its way but has not reached its goal at 4.
    EXPECT_GT(y, 1.5f);
    EXPECT_LT(y, 4);
    leave(bike);
    // Read after leave(), since the lift may still move in the steps before the exit is reported.
    const float left = lift.transform().position().y;
    world.run(1);
    EXPECT_EQ(lift.transform().position().y, left) << "it stops where it is when the bike leaves";
}

TEST_F(LeverTest, FallingObjectDropsItsBodyAndHidesItsTargetAMomentAfterTheVehicleTouches) {
    LeverObject& lever = prop(MyEnum::Fallingobj);
    Object& deck = part("Deck");
    Object& block = part("Block", {0, 10, 0});
    block.addComponent<engine::BoxCollider3D>();
    auto& body = block.addComponent<engine::Rigidbody3D>();
    // Held in the air until the prop releases it, so a fall can only come from the prop.
    body.isKinematic = true;
    // Two separate objects: the deck is the one to be hidden, the block's body the one to be
    // released.
    lever.TargetObj = &deck;
    lever.RgdBdy = &body;
    Object& jeep = visitor("jeepCollider");

    enter(jeep);
    // This check and the next bracket the delay: nothing has happened after half a second, and
    // both effects are there 0.15 s later.
    world.run(0.5);
    EXPECT_TRUE(body.isKinematic);
    EXPECT_TRUE(deck.activeSelf());
    world.run(0.15);
    EXPECT_FALSE(body.isKinematic);
    EXPECT_FALSE(deck.activeSelf());
    world.run(0.5);
    EXPECT_LT(block.transform().position().y, 9.5f) << "released, it falls under physics";
}

TEST_F(LeverTest, TurningPartAndHammerTweenTheirTargetLinearlyInLocalSpace) {
    // Off the origin, so that local and world positions differ. A tween to {0, 1, 0} in world
    // space would pull the head to x = 0 instead of leaving it at 5.
    Object& frame = part("Frame", {5, 0, 0});
    Object& arm = scene.createObject("Arm", &frame);
    Object& head = scene.createObject("Head", &frame);
    head.transform().setLocalPosition({0, 4, 0});
    LeverObject& turn = prop(MyEnum::RotateIT);
    turn.TargetObj = &arm;
    turn.RotPos = {0, 0, 90};
    turn.falltime = 1;
    turn.falldelay = 0.5f;
    LeverObject& hammer = prop(MyEnum::hammer1);
    // Away from the turning prop, so the rock sets off one after the other.
    hammer.object().transform().setPosition({0, 0, 10});
    hammer.TargetObj = &head;
    hammer.RotPos = {0, 1, 0};
    hammer.falltime = 1;
    Object& rock = visitor("Rock");
    // Both kinds hide themselves once entered, so the tweens have to run on without an active
    // prop.
    enter(rock);
    moveTo(rock, {0, 0, 10});

    // Both tweens were requested a few frames apart; read them by the turning part's clock.
    world.run(0.5 + 0.5 - 2.0 / 60);
    // Half of 90 degrees. At 90 degrees per second the tolerance of 3 allows about 0.03 s of
    // timing difference, roughly two frames.
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 45, 3) << "halfway after the delay and half the time";
    // Brings the total to about 1.6 s, past the 0.5 s delay and the 1 s turn, so the arm must
    // stand at its goal.
    world.run(0.6);
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 90, 1e-3f);
    EXPECT_NEAR(head.transform().position().x, 5, 1e-5f) << "the hammer moves in its parent's space";
    // The hammer went down to 1 in its first second and is on its way back up.
    const float rising = head.transform().localPosition().y;
    // It falls from 4 to 1 in one second and climbs at the same rate. About 0.57 s into the climb
    // that gives 1 + 3 * 0.57, or 2.7, and the wide bounds absorb the frames between the two
    // triggers.
    EXPECT_GT(rising, 1.2f);
    EXPECT_LT(rising, 3.5f);
    world.run(0.1);
    EXPECT_GT(head.transform().localPosition().y, rising) << "ping-pong: back up after coming down";
}

}  // namespace
