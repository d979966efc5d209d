/*
 * Checks which contact events reach which objects, in what order and with what data. ContactLog
 * components record the events as text or as Collision2D records while the world steps, and the
 * tests read the logs afterwards. A pair is expected to give one enter, then a stay per step, then
 * one exit, also when it ends because a collider is disabled, deactivated or destroyed. The last
 * test changes the world from inside a callback and checks that stepping goes on correctly.
 */
#include <functional>

#include "world2d.h"

namespace test2d {
namespace {

using Contacts2D = World2D;

// Parses "kind name @step" back into its parts.
struct Line {
    std::string kind;
    std::string other;
    int step;
};
// Splits from the right because the kind itself contains a space: "trigger enter Gate @12" gives
// "trigger enter", "Gate" and 12. Object names must therefore have no spaces, and a line without "
// @" and a number cannot be parsed.
Line parse(const std::string& l) {
    auto at = l.rfind(" @");
    auto name = l.rfind(' ', at - 1);
    return {l.substr(0, name), l.substr(name + 1, at - name - 1), std::stoi(l.substr(at + 2))};
}

TEST_F(Contacts2D, BodySlidingDownARampIntoATriggerGetsEnterStaysEachStepThenExit) {
    // Ground listed left to right: a slope down to a flat run.
    place("Ramp", {0, 0}).addComponent<EdgeCollider2D>().setPoints({{-10, 5}, {0, 0}, {20, 0}});
    BoxCollider2D& gate = box("Gate", {4, 0.5f}, {1, 1});
    gate.setTrigger(true);
    auto& gateLog = gate.object().addComponent<ContactLog>();
    // this-> is needed because the new variable hides the fixture's ball() from its own
    // initialiser on.
    Rigidbody2D& ball = this->ball("Ball", {-9, 5.6f});
    auto& ballLog = ball.object().addComponent<ContactLog>();

    steps(250);

    std::vector<std::string> lines;
    for (const auto& l : ballLog.lines)
        if (l.rfind("trigger", 0) == 0) lines.push_back(l);
    EXPECT_GT(ballLog.count("collision stay Ramp"), 100) << "the ramp holds the ball from above";
    // Stops the test here if too few lines came, since front() and back() below need entries.
    ASSERT_GE(lines.size(), 3u) << "the ball never reached the gate; at x " << ball.position().x;
    EXPECT_GT(ball.position().x, 5) << "the ball should have run through the gate";
    EXPECT_GT(ball.position().y, 0) << "the ramp must hold the ball from above";
    Line first = parse(lines.front());
    EXPECT_EQ(first.kind, "trigger enter");
    EXPECT_EQ(first.other, "Gate");
    // Runs over the lines between the first and the last. Each must lie exactly one step after its
    // predecessor, so a missing or doubled stay shows up as a wrong step number.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        Line l = parse(lines[i]);
        EXPECT_EQ(l.kind, "trigger stay") << lines[i];
        EXPECT_EQ(l.step, first.step + static_cast<int>(i)) << "one stay per step";
    }
    Line last = parse(lines.back());
    EXPECT_EQ(last.kind, "trigger exit");
    EXPECT_EQ(last.step, first.step + static_cast<int>(lines.size()) - 1);
    EXPECT_GE(ballLog.count("trigger stay"), 3);

    // The trigger's side sees the same events, naming the ball.
    ASSERT_EQ(gateLog.lines.size(), lines.size());
    // The gate's log is compared unfiltered, so a collision event on a trigger would already break
    // the size check above.
    for (std::size_t i = 0; i < gateLog.lines.size(); ++i) {
        EXPECT_EQ(parse(gateLog.lines[i]).other, "Ball");
        EXPECT_EQ(parse(gateLog.lines[i]).kind, parse(lines[i]).kind);
        EXPECT_EQ(parse(gateLog.lines[i]).step, parse(lines[i]).step);
    }
}

TEST_F(Contacts2D, CollisionReachesBothBodiesAndTheBodyObjectOfAChildCollider) {
    physics.setGravity({0, 0});
    Rigidbody2D& mover = ball("Mover", {0, 0}, 0.5f);
    mover.setVelocity({4, 0});
    auto& moverLog = mover.object().addComponent<ContactLog>();

    Object& target = place("Target", {3, 0});
    auto& targetBody = target.addComponent<Rigidbody2D>();
    Object& hull = place("Hull", {3, 0}, 0, &target);
    hull.addComponent<BoxCollider2D>().setSize({1, 1});
    auto& hullLog = hull.addComponent<ContactLog>();
    auto& targetLog = target.addComponent<ContactLog>();

    // The mover has 2 units to go before it touches the hull's face at 2.5. At 4 units per second
    // that takes about 25 steps, which leaves some for the events after the hit.
    steps(40);

    ASSERT_EQ(moverLog.count("collision enter"), 1);
    EXPECT_EQ(hullLog.count("collision enter"), 1);
    EXPECT_EQ(targetLog.count("collision enter"), 1) << "the body's object hears its child's collider";
    EXPECT_GT(targetBody.velocity().x, 0) << "the hit pushed the target";

    const Collision2D& seenByMover = moverLog.collisions.front();
    // Seen from the receiver, collider is the other party and otherCollider is its own; the two
    // bodies are named the same way.
    EXPECT_EQ(seenByMover.collider->object().name(), "Hull");
    EXPECT_EQ(seenByMover.otherCollider->object().name(), "Mover");
    EXPECT_EQ(seenByMover.rigidbody, &targetBody);
    EXPECT_EQ(seenByMover.otherRigidbody, &mover);
    ASSERT_FALSE(seenByMover.contacts.empty());
    EXPECT_LT(seenByMover.contacts[0].normal.x, -0.9f)
        << "normals point from the other collider to the receiver";
    // The other body's velocity minus the receiver's: the target rests and the mover comes at 4,
    // so x is negative.
    EXPECT_LT(seenByMover.relativeVelocity.x, 0);

    const Collision2D& seenByHull = hullLog.collisions.front();
    EXPECT_EQ(seenByHull.collider->object().name(), "Mover");
    ASSERT_FALSE(seenByHull.contacts.empty());
    EXPECT_GT(seenByHull.contacts[0].normal.x, 0.9f);
    EXPECT_NEAR(seenByHull.contacts[0].point.x, 2.5f, 0.1f);
}

TEST_F(Contacts2D, EachColliderOfABodyInATriggerStaysOncePerStep) {
    BoxCollider2D& pad = box("Pad", {0, 0}, {6, 2});
    pad.setTrigger(true);
    Object& rig = place("Rig", {0, 0});
    auto& body = rig.addComponent<Rigidbody2D>();
    body.setGravityScale(0);
    auto& rigLog = rig.addComponent<ContactLog>();
    // The rig has no collider of its own. Events are counted for each child collider, not once for
    // the body, so the numbers below are doubled.
    for (float x : {-1.0f, 1.0f}) place("Wheel", {x, 0}, 0, &rig).addComponent<CircleCollider2D>();
    steps(11);
    // Each wheel: an enter on the first step, then a stay on each of the next ten.
    EXPECT_EQ(rigLog.count("trigger enter Pad"), 2);
    EXPECT_EQ(rigLog.count("trigger stay Pad"), 20);
}

// A way to end a contact that is under way. The engine is passed along because destroying goes
// through it, while the other ways need only the collider.
struct EndCase {
    const char* name;
    std::function<void(Engine&, Collider2D&)> end;
};

class ContactEnds : public World2D, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnds, EndsThePairWithOneExit) {
    BoxCollider2D& zone = box("Zone", {0, 0}, {4, 4});
    zone.setTrigger(true);
    auto& zoneLog = zone.object().addComponent<ContactLog>();
    Rigidbody2D& ball = this->ball("Ball", {0, 0});
    ball.setGravityScale(0);
    auto& ballLog = ball.object().addComponent<ContactLog>();
    steps(3);
    ASSERT_EQ(ballLog.count("trigger enter"), 1);

    // From here on only the zone's log is read, since in the Destroyed case the ball and its log
    // go away with the object.
    GetParam().end(engine, *ball.object().getComponent<CircleCollider2D>());
    steps(3);

    EXPECT_EQ(zoneLog.count("trigger exit"), 1);
    // rfind() with position 0 tests for a prefix, so this also shows that the exit is the last
    // event of the pair.
    EXPECT_EQ(zoneLog.lines.back().rfind("trigger exit Ball", 0), 0u) << zoneLog.lines.back();
    int staysBefore = zoneLog.count("trigger stay");
    steps(2);
    EXPECT_EQ(zoneLog.count("trigger stay"), staysBefore) << "no stays after the exit";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ContactEnds,
    ::testing::Values(EndCase{"Disabled", [](Engine&, Collider2D& c) { c.setEnabled(false); }},
                      EndCase{"Deactivated", [](Engine&, Collider2D& c) { c.object().setActive(false); }},
                      EndCase{"Destroyed", [](Engine& e, Collider2D& c) { e.destroy(c.object()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Does what game callbacks do on a finish or a crash: switch bodies, spawn, switch colliders off.
class Reactor : public Behaviour {
public:
    int enters = 0;
    void onTriggerEnter2D(Collider2D& other) override {
        ++enters;
        // Relies on the entering collider having a body; a static collider would give a null
        // pointer here.
        other.attachedRigidbody()->setKinematic(true);
        other.attachedRigidbody()->setConstraints(RigidbodyConstraints2D::FreezeAll);
        Object& spawned = object().scene().createObject("Spawned");
        spawned.addComponent<CircleCollider2D>();
        spawned.addComponent<Rigidbody2D>();
        // Switches off the very trigger whose event is being delivered, so its pair with the ball
        // must still be closed with an exit.
        object().getComponent<Collider2D>()->setEnabled(false);
    }
};

TEST_F(Contacts2D, CallbacksMayChangeTheWorld) {
    BoxCollider2D& finish = box("Finish", {0, 0}, {2, 2});
    finish.setTrigger(true);
    auto& reactor = finish.object().addComponent<Reactor>();
    auto& finishLog = finish.object().addComponent<ContactLog>();
    Rigidbody2D& ball = this->ball("Ball", {0, 1.5f});

    steps(30);

    EXPECT_EQ(reactor.enters, 1);
    EXPECT_TRUE(ball.isKinematic());
    EXPECT_EQ(finishLog.count("trigger exit"), 1) << "disabling the trigger ended the pair";
    Object* spawned = engine.findOrNull("Spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_LT(at(*spawned).y, -0.1f) << "the body made in the callback falls";
    Vec2 held = ball.position();
    steps(5);
    // Compared exactly: gravity is still on, so even a slight drift would show.
    EXPECT_EQ(ball.position(), held) << "kinematic with everything frozen stands still";
}

}  // namespace
}  // namespace test2d
