/*
 * Drives delayed calls and coroutine routines frame by frame and checks when they run, pause and
 * end. A Clock component writes down each stage its routine reaches; run() feeds the engine
 * frames, and the tests compare the stages or the scheduler's routine count. Delays of both kinds
 * follow game time, so setTimeScale(0) holds them. They differ when the object goes inactive: its
 * routines end, its delayed calls go on.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::test {
namespace {

struct Clock : Recorder {
    Journal steps;
    // Passes through each kind of wait in turn; "end" can be written only once nested() has
    // finished.
    Routine run() {
        steps.push_back("begin@" + std::to_string(time().frameCount()));
        co_await wait(0.5f);
        steps.push_back("half");
        co_await nextFrame();
        steps.push_back("frame");
        co_await nested();
        steps.push_back("end");
    }
    Routine nested() {
        co_await nextFixedStep();
        steps.push_back("fixed");
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the engine
    Engine engine;
    Scene& scene = engine.newScene("t");
    Object& object = scene.createObject("O");
    Clock& clock = object.addComponent<Clock>();

    void run(float seconds) {
        // The small slack stops rounding in t from adding a frame: 0.2 s is meant to be 12 frames.
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) engine.frame(kFrame);
    }
};

TEST_F(SchedulerTest, DelayedCallsRunOnGameTimeAndRepeatUntilCancelled) {
    clock.invoke("Count", 0.25f);
    clock.invokeRepeating("Ping", 0.1f, 0.1f);
    clock.journal = &journal;
    run(0.2f);
    EXPECT_EQ(clock.counted, 0);
    run(0.1f);
    // In all 0.3 s have passed, beyond the 0.25 s delay; the first run had stopped short of it.
    EXPECT_EQ(clock.counted, 1);
    EXPECT_TRUE(clock.isInvoking("Ping"));
    EXPECT_FALSE(clock.isInvoking("Count"));
    clock.cancelInvoke("Ping");
    size_t pings = journal.size();
    EXPECT_GE(pings, 2u);
    run(0.5f);
    // Per-frame callbacks stay out of the journal, so a ping after the cancel would show as
    // growth.
    EXPECT_EQ(journal.size(), pings);
}

TEST_F(SchedulerTest, DelayedCallsWaitWhileTheGameIsPaused) {
    clock.invoke("Count", 0.1f);
    engine.time().setTimeScale(0);
    run(1.0f);
    EXPECT_EQ(clock.counted, 0);
    engine.time().setTimeScale(1);
    run(0.2f);
    EXPECT_EQ(clock.counted, 1);
}

TEST_F(SchedulerTest, UnknownOperationsAreLoggedNotScheduled) {
    log::Capture capture;
    clock.invoke("Nope", 0.1f);
    EXPECT_TRUE(capture.contains("cannot invoke unknown operation 'Nope'"));
    EXPECT_FALSE(clock.isInvoking("Nope"));
}

TEST_F(SchedulerTest, RoutinesStepThroughSecondsFramesAndNestedFixedSteps) {
    engine.frame(kFrame);
    clock.startRoutine(clock.run());
    EXPECT_EQ(clock.steps, (Journal{"begin@1"})) << "a routine runs at once up to its first wait";
    const float started = engine.time().time();
    // Stops short of 0.5 s, so that the loop below finds the very frame on which the wait ends.
    run(0.45f);
    EXPECT_EQ(clock.steps.size(), 1u);
    while (clock.steps.size() < 2) engine.frame(kFrame);
    EXPECT_NEAR(engine.time().time() - started, 0.5f, kFrame);
    EXPECT_EQ(clock.steps, (Journal{"begin@1", "half"}));
    engine.frame(kFrame);
    EXPECT_EQ(clock.steps, (Journal{"begin@1", "half", "frame"}));
    // Three frames, or 0.05 s, are enough for at least two fixed steps of 0.02 s.
    run(0.05f);
    EXPECT_EQ(clock.steps, (Journal{"begin@1", "half", "frame", "fixed", "end"}));
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(SchedulerTest, RoutinesPauseAtTimeScaleZero) {
    clock.startRoutine(clock.run());
    engine.time().setTimeScale(0);
    run(2.0f);
    EXPECT_EQ(clock.steps.size(), 1u);
    engine.time().setTimeScale(1);
    run(0.6f);
    EXPECT_GE(clock.steps.size(), 2u);
}

TEST_F(SchedulerTest, RoutinesEndWithTheirObject) {
    clock.startRoutine(clock.run());
    engine.destroy(object);
    engine.frame(kFrame);
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
    run(1.0f);  // nothing resumes into the freed behaviour
}

TEST_F(SchedulerTest, RoutinesEndWhenTheirObjectGoesInactiveButDelayedCallsDoNot) {
    clock.startRoutine(clock.run());
    clock.invoke("Count", 0.1f);
    object.setActive(false);
    // Checked with no frame in between: deactivation drops the routine at once.
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
    run(0.2f);
    EXPECT_EQ(clock.counted, 1);
}

struct SelfStopper : Behaviour {
    int after = 0;
    Routine run() {
        co_await nextFrame();
        // Control comes back from this call, because a coroutine gives way only at a co_await. The
        // first increment therefore runs and the second does not.
        object().setActive(false);  // stops this very routine while it runs
        ++after;
        co_await nextFrame();
        ++after;
    }
};

TEST_F(SchedulerTest, ARoutineThatDeactivatesItsObjectStopsAtItsNextWait) {
    auto& stopper = scene.createObject("S").addComponent<SelfStopper>();
    stopper.startRoutine(stopper.run());
    run(0.1f);
    EXPECT_EQ(stopper.after, 1);
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

}  // namespace
}  // namespace engine::test
