/*
 * Runs tweens in a real engine, frame by frame, and checks where the animated properties stand at
 * chosen moments. A test builds a request, hands it to Tweens, advances the engine with run(), and
 * then reads the object's transform, a Fader's alpha or what a Receiver recorded. The cases cover
 * timing and delays, pausing, loops, replacement of one tween by another, stopping, and objects
 * that go inactive or are destroyed. Many of the final runs last one frame longer than the tween,
 * so rounding in the summed frame times cannot leave it just short of its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

/// Receives the tweens' update and completion operations.
class Receiver : public Behaviour {
public:
    // Tweens find these methods by the registered strings, so a request's operation name must
    // match one exactly. The operations may take the tween's value, as OnValue does, or nothing.
    Receiver() {
        operation("OnValue", &Receiver::onValue);
        operation("OnTick", &Receiver::onTick);
        operation("OnDone", &Receiver::onDone);
    }
    std::vector<float> values;
    int ticks = 0;
    int done = 0;
    // Runs inside the completion call, after done was counted, so it can tell which completion it
    // is in.
    std::function<void()> whenDone;

private:
    void onValue(float v) { values.push_back(v); }
    void onTick() { ++ticks; }
    void onDone() {
        ++done;
        if (whenDone) whenDone();
    }
};

// A minimal fadeable component: fade tweens reach it through HasAlpha and need no renderer.
class Fader : public Component, public HasAlpha {
public:
    float alpha() const override { return alpha_; }
    void setAlpha(float alpha) override { alpha_ = alpha; }

private:
    float alpha_ = 1;
};

class TweensTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are made from it in order of declaration.
    Engine engine;
    Tweens& tweens = engine.emplace<Tweens>();
    Scene& scene = engine.newScene("t");
    Object& object = scene.createObject("O");
    Receiver& receiver = object.addComponent<Receiver>();

    void run(float seconds) {
        // The tolerance stops rounding in t from adding a frame: 0.1 s is 6 frames, not 7. A
        // duration of zero or less runs none.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.frame(kFrame);
    }
    Vec3 position() const { return object.transform().position(); }
};

TEST_F(TweensTest, EaseOutExpoValueFollowsItsCurveAndLandsExactlyOnTheEnd) {
    // Over 5 s the progress is t / 5, so 1 − 2^(−10u) becomes 1 − 2^(−2t): 50 after 0.5 s, 75
    // after 1 s.
    tweens.start(valueTo(object, 0, 100, "OnValue").withTime(5).callingOnComplete("OnDone"));
    for (float seconds : {0.5f, 1.0f, 2.0f, 3.0f}) {
        // The list holds absolute times, so each pass runs only the difference from the engine's
        // clock.
        run(seconds - static_cast<float>(engine.time().preciseTime()));
        const double t = engine.time().preciseTime();
        ASSERT_FALSE(receiver.values.empty());
        EXPECT_NEAR(receiver.values.back(), 100 * (1 - std::pow(2.0, -2 * t)), 1e-3) << "at " << t << " s";
    }
    EXPECT_EQ(receiver.done, 0);
    run(2.0f + kFrame);
    // The bare curve would stop at about 99.9; the exact 100 shows that the last update uses the
    // end value itself.
    EXPECT_EQ(receiver.values.back(), 100.0f);
    EXPECT_EQ(receiver.done, 1);
    EXPECT_FALSE(tweens.isTweening(object));
}

TEST_F(TweensTest, UnnamedSettingsAreOneSecondEaseOutExpoWorldSpaceGameTime) {
    Object& parent = scene.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    // With false the object keeps its local position, so it takes on the parent's offset and
    // starts at world x 10.
    object.setParent(&parent, false);
    tweens.start(moveTo(object, {.x = 20}).callingOnUpdate("OnTick"));
    run(0.1f);
    // At a tenth of the default second the curve is at 0.5, which puts x at 15.
    EXPECT_NEAR(position().x, 10 + 10 * ease(Ease::OutExpo, 0.1f), 1e-3f);
    // The 30 frames run at scale 0 must neither move the object nor use up the tween's time.
    engine.time().setTimeScale(0);
    run(0.5f);
    EXPECT_NEAR(position().x, 10 + 10 * ease(Ease::OutExpo, 0.1f), 1e-3f);
    engine.time().setTimeScale(1);
    // 6 + 54 frames make up the full second, without a spare one, because the ticks are counted
    // exactly.
    run(0.9f);
    EXPECT_EQ(position().x, 20.0f);  // world x, local x 10
    EXPECT_NEAR(object.transform().localPosition().x, 10, 1e-5f);
    EXPECT_EQ(receiver.ticks, 60);  // one update a frame while it ran, none while paused
}

struct FromCase {
    // Also becomes the suffix of the test's name, so it has to be unique and free of spaces.
    const char* name;
    std::function<TweenRequest(Object&)> request;
    std::function<float(const Object&)> read;  // the animated axis
    // The value named in the request, where the object must stand at once.
    float start;
    // The value the set-up gave the object, where the tween must end.
    float scene;
};

class FromTween : public TweensTest, public ::testing::WithParamInterface<FromCase> {};

// The object jumps to the named value at the request, even before the delay, and ends exactly on
// its scene value; the axes not named stay as they were.
TEST_P(FromTween, JumpsAtOnceAndEndsOnTheSceneValue) {
    const FromCase& c = GetParam();
    Object& parent = scene.createObject("Parent");
    // The offset puts the object at world y 105 and local y 5, so mixing up the two spaces would
    // show in the check of the unnamed axis.
    parent.transform().setPosition({0, 100, 0});
    object.setParent(&parent);
    object.transform().setLocalPosition({4, 5, 6});
    object.transform().setLocalScale({2, 3, 4});
    object.transform().setLocalEulerAngles({0, 0, 30});
    // The alpha sits on a child, so the fade case also needs the tween to reach below its target.
    Fader& fader = scene.createObject("Child", &object).addComponent<Fader>();
    fader.setAlpha(0.8f);
    const Vec3 scale = object.transform().localScale();

    tweens.start(c.request(object).withTime(0.5f).withDelay(0.2f).withEase(Ease::OutBack));
    EXPECT_NEAR(c.read(object), c.start, 1e-4f);
    // This ends the delay; the next run reaches the middle of the half-second pass, and the last
    // one its end.
    run(0.2f);
    EXPECT_NEAR(c.read(object), c.start, 1e-4f);
    run(0.25f);
    // Only movement is asked for here, since OutBack has already gone past the end value at half
    // time.
    EXPECT_GT(std::abs(c.read(object) - c.start), 1e-3f);
    run(0.25f + kFrame);
    EXPECT_NEAR(c.read(object), c.scene, 1e-4f);
    EXPECT_FALSE(tweens.isTweening(object));
    EXPECT_NEAR(object.transform().localPosition().y, 5, 1e-4f) << "unnamed axis";
    EXPECT_NEAR(object.transform().localScale().z, scale.z, 1e-4f) << "unnamed axis";
}

// The end values come from the set-up above: local position {4, 5, 6}, scale {2, 3, 4}, z rotation
// 30 and alpha 0.8. The scale case names zeros for x and y, and a named 0 differs from an axis
// left out: z must stay at 4.
INSTANTIATE_TEST_SUITE_P(
    Properties, FromTween,
    ::testing::Values(FromCase{"WorldPosition", [](Object& o) { return moveFrom(o, {.x = -800}); },
                               [](const Object& o) { return o.transform().position().x; }, -800, 4},
                      FromCase{"LocalPosition", [](Object& o) { return moveLocalFrom(o, {.z = 800}); },
                               [](const Object& o) { return o.transform().localPosition().z; }, 800, 6},
                      FromCase{"Scale", [](Object& o) { return scaleFrom(o, {.x = 0, .y = 0}); },
                               [](const Object& o) { return o.transform().localScale().y; }, 0, 3},
                      FromCase{"Rotation", [](Object& o) { return rotateFrom(o, {.z = 200}).inLocalSpace(); },
                               [](const Object& o) { return o.transform().localEulerAngles().z; }, 200, 30},
                      FromCase{"Alpha", [](Object& o) { return fadeFrom(o, 0); },
                               [](const Object& o) { return o.child(0).getComponent<Fader>()->alpha(); }, 0,
                               0.8f}),
    [](const ::testing::TestParamInfo<FromCase>& info) { return info.param.name; });

TEST_F(TweensTest, PingPongRetracesItsCurveForEverAndLoopRestarts) {
    Object& other = scene.createObject("Other");
    tweens.start(moveTo(object, {.x = 10})
                     .withEase(Ease::Linear)
                     .withLoop(Loop::PingPong)
                     .callingOnComplete("OnDone"));
    tweens.start(moveTo(other, {.x = 10}).withEase(Ease::Linear).withLoop(Loop::Restart));
    // Each pass takes the default second. At 1.25 s ping-pong is a quarter of the way back, 10 −
    // 2.5 = 7.5, while the restarted tween is a quarter into its second pass, at 2.5.
    const struct {
        float at;
        float pingPong;
        float restart;
    } expected[] = {
        {0.25f, 2.5f, 2.5f}, {1.25f, 7.5f, 2.5f}, {1.75f, 2.5f, 7.5f}, {2.5f, 5, 5}, {3.25f, 7.5f, 2.5f}};
    for (const auto& e : expected) {
        run(e.at - static_cast<float>(engine.time().preciseTime()));
        EXPECT_NEAR(position().x, e.pingPong, 1e-3f) << "ping-pong at " << e.at;
        EXPECT_NEAR(other.transform().position().x, e.restart, 1e-3f) << "loop at " << e.at;
    }
    // Three passes have ended by now, and the end of a pass is not a completion.
    EXPECT_EQ(receiver.done, 0);
    EXPECT_TRUE(tweens.isTweening(object));
}

TEST_F(TweensTest, AToTweenReadsItsStartWhenItsDelayIsOver) {
    tweens.start(moveTo(object, {.x = 10}).withDelay(0.5f).withTime(0.5f).withEase(Ease::Linear));
    run(0.25f);
    EXPECT_EQ(position().x, 0);
    object.transform().setPosition({6, 0, 0});  // moved while the tween waits
    // Now at 0.75 s: the delay ended at 0.5 s, so half of the pass is done.
    run(0.5f);
    EXPECT_NEAR(position().x, 8, 1e-3f);  // halfway from 6
    run(0.25f + kFrame);
    EXPECT_EQ(position().x, 10);
}

TEST_F(TweensTest, IgnoringTheTimeScaleRunsWhileTheGameIsPaused) {
    engine.time().setTimeScale(0);
    // A tween that took its start from one clock and its progress from the other would now be a
    // whole second off.
    run(1.0f);  // real time now runs a second ahead of game time
    Object& paused = scene.createObject("Paused");
    tweens.start(scaleTo(object, {.x = 3}).ignoringTimeScale().callingOnComplete("OnDone"));
    tweens.start(scaleTo(paused, {.x = 3}));
    run(0.5f);
    // The curve gives 0.96875 at a half, so the scale is 1 + 2 × 0.96875 = 2.9375.
    EXPECT_NEAR(object.transform().localScale().x, 1 + 2 * ease(Ease::OutExpo, 0.5f), 1e-3f);
    run(0.5f + kFrame);
    EXPECT_EQ(object.transform().localScale().x, 3);
    EXPECT_EQ(receiver.done, 1);
    EXPECT_EQ(paused.transform().localScale().x, 1);
    EXPECT_TRUE(tweens.isTweening(paused));
}

TEST_F(TweensTest, ANewTweenTakesOverThePropertyWhenItStarts) {
    // The second waits behind the first, which carries on until the second's delay is over.
    const TweenId grow = tweens.start(scaleFrom(object, {.x = 0}).withTime(0.5f).callingOnComplete("OnDone"));
    tweens.start(scaleTo(object, {.x = 0}).withDelay(1).withTime(0.5f).withEase(Ease::InBounce));
    tweens.start(rotateTo(object, {.y = 90}).withTime(2));  // another property runs alongside
    // The grow tween is over but the second is still in its delay, so the scale must have reached
    // its full 1 first.
    run(0.5f + kFrame);
    EXPECT_EQ(object.transform().localScale().x, 1);
    EXPECT_EQ(receiver.done, 1);
    EXPECT_FALSE(tweens.isRunning(grow));
    // Past 1.5 s, where the delay of 1 and the pass of 0.5 end.
    run(1.0f);
    EXPECT_EQ(object.transform().localScale().x, 0);

    // A running tween replaced midway stops where it is and never completes, whichever axes the
    // two name.
    tweens.start(moveTo(object, {.x = 10, .y = 4}).withEase(Ease::Linear).callingOnComplete("OnDone"));
    run(0.5f);
    tweens.start(moveTo(object, {.x = -10}).withEase(Ease::Linear));
    run(kFrame);
    // The old tween had brought y to about 2 at half time, give or take a frame. The new one names
    // only x, so y must hold exactly this value from here on.
    const float y = position().y;
    EXPECT_NEAR(y, 2, 0.1f);
    run(1.0f);
    EXPECT_EQ(position().x, -10);
    EXPECT_EQ(position().y, y);
    // Still the one completion from the grow tween; the replaced move added none.
    EXPECT_EQ(receiver.done, 1);
    EXPECT_NEAR(object.transform().eulerAngles().y, 90, 1e-3f);
}

TEST_F(TweensTest, ValueTweensWithDifferentUpdateOperationsRunTogether) {
    Receiver& second = scene.createObject("Second").addComponent<Receiver>();
    // The first two differ in their update operation, the third shares OnValue with the first but
    // calls another object. No two may replace each other, or the count would fall below 3.
    tweens.start(valueTo(object, 0, 1, "OnValue").withEase(Ease::Linear));
    tweens.start(valueTo(object, 0, 1, "OnTick").withEase(Ease::Linear));
    tweens.start(valueTo(object, 5, 6, "OnValue").withCallbackTarget(second.object()).withEase(Ease::Linear));
    run(0.5f);
    EXPECT_EQ(tweens.count(), 3u);
    EXPECT_NEAR(receiver.values.back(), 0.5f, 1e-3f);
    EXPECT_GT(receiver.ticks, 0);
    EXPECT_NEAR(second.values.back(), 5.5f, 1e-3f);
}

TEST_F(TweensTest, ATweenRequestedDuringAFrameStartsFromZero) {
    struct Starter : Behaviour {
        // Runs within the engine's first frame, so the request arrives while that frame is under
        // way.
        void start() override {
            object().engine().find<Tweens>()->start(
                valueTo(object(), 0, 100, "OnValue").withEase(Ease::Linear));
        }
    };
    object.addComponent<Starter>();
    engine.frame(kFrame);
    ASSERT_EQ(receiver.values.size(), 1u);
    // The same frame already delivers an update, with no time elapsed; the next one is a sixtieth
    // further, at about 1.67.
    EXPECT_EQ(receiver.values[0], 0);
    engine.frame(kFrame);
    EXPECT_NEAR(receiver.values[1], 100 * kFrame, 1e-3f);
}

TEST_F(TweensTest, RotationsTurnTheShortWay) {
    object.transform().setEulerAngles({350, 0, 0});
    tweens.start(rotateTo(object, {.x = 0}).withEase(Ease::Linear));
    run(0.5f);
    // From 350 to 0 the short way is 10 degrees up through 360, so half time is 355; the long way
    // would give 175.
    EXPECT_NEAR(object.transform().eulerAngles().x, 355, 1e-2f);
    run(0.5f + kFrame);
    // A quaternion and its negative are the same rotation, so the sign of w is dropped before the
    // comparison.
    EXPECT_NEAR(Quat::euler(0, 0, 0).w, std::abs(object.transform().rotation().w), 1e-6f);
}

TEST_F(TweensTest, AlphaDrivesEveryFadeableComponentBelowTheObject) {
    Fader& own = object.addComponent<Fader>();
    Object& hidden = scene.createObject("Hidden", &object);
    // Being inactive must not keep the child's alpha from following.
    hidden.setActive(false);
    Fader& inHidden = hidden.addComponent<Fader>();
    own.setAlpha(0.5f);
    tweens.start(fadeTo(object, 0).withTime(0.5f));
    run(0.5f + kFrame);
    EXPECT_EQ(own.alpha(), 0);
    EXPECT_EQ(inHidden.alpha(), 0);
}

TEST_F(TweensTest, AnInactiveObjectsTweenWaitsAndResumes) {
    tweens.start(moveTo(object, {.x = 10}).withEase(Ease::Linear));
    run(0.25f);
    object.setActive(false);
    // Longer than the 0.75 s left, so a tween whose time went on would have finished.
    run(1.0f);
    EXPECT_NEAR(position().x, 2.5f, 1e-3f);
    object.setActive(true);
    run(0.25f);
    EXPECT_NEAR(position().x, 5, 1e-3f);
}

TEST_F(TweensTest, StoppingEndsTweensWithoutCallingAnything) {
    Object& other = scene.createObject("Other");
    const TweenId move = tweens.start(moveTo(object, {.x = 10}).callingOnComplete("OnDone"));
    tweens.start(scaleTo(object, {.x = 2}).callingOnComplete("OnDone"));
    tweens.start(scaleTo(other, {.x = 2}));
    run(0.1f);
    tweens.stop(move);
    EXPECT_FALSE(tweens.isRunning(move));
    // The scale tween still runs, so stopping by id ended only the move.
    EXPECT_TRUE(tweens.isTweening(object));
    tweens.stopAll(object);
    EXPECT_FALSE(tweens.isTweening(object));
    EXPECT_TRUE(tweens.isTweening(other));
    const Vec3 held = position();
    run(1.0f);
    // Stopping leaves the object where it was, neither at the end nor back at the start.
    EXPECT_EQ(position(), held);
    EXPECT_EQ(receiver.done, 0);
    tweens.stop(move);  // again: ignored
    // An id this test was never given must be ignored as well.
    tweens.stop(12345);
}

TEST_F(TweensTest, ADestroyedObjectEndsItsTweensQuietly) {
    log::Capture capture;
    Object& doomed = scene.createObject("Doomed");
    // The callbacks go to an object that survives, so a completion sent by mistake would be
    // counted.
    tweens.start(moveTo(doomed, {.x = 10}).withCallbackTarget(object).callingOnComplete("OnDone"));
    run(0.1f);
    engine.destroy(doomed);
    run(1.0f);
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_EQ(receiver.done, 0);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(TweensTest, BadRequestsAndUnknownOperationsAreLoggedNotFatal) {
    log::Capture capture;
    // The id 0 means that no tween was started.
    EXPECT_EQ(tweens.start(TweenRequest{}), 0u);
    EXPECT_TRUE(capture.contains("without a target"));
    tweens.start(valueTo(object, 0, 1, "NoSuchOperation").withTime(0.1f).callingOnComplete("AlsoMissing"));
    run(0.2f);
    EXPECT_TRUE(capture.contains("NoSuchOperation"));
    EXPECT_TRUE(capture.contains("AlsoMissing"));
    // The tween ran to its end although neither operation exists.
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, ACompletionMayStartTheNextTween) {
    std::vector<float> landings;
    receiver.whenDone = [&] {
        landings.push_back(position().x);
        // Without this check each landing would start another tween. The new request is made while
        // Tweens is still completing the old one, which it has to allow.
        if (receiver.done == 1)
            tweens.start(moveTo(object, {.x = 0}).withTime(0.5f).callingOnComplete("OnDone"));
    };
    tweens.start(moveTo(object, {.x = 5}).withTime(0.5f).callingOnComplete("OnDone"));
    // Two passes of half a second, with a spare frame for each.
    run(1.0f + 2 * kFrame);
    EXPECT_EQ(landings, (std::vector<float>{5, 0}));
}

}  // namespace
}  // namespace engine
