/*
 * Pins down when the engine calls a behaviour's callbacks, and checks time, parenting and messages
 * along the way. Recorder components write "Object.callback" lines into a Journal; a test drives
 * the engine by hand with frame() and compares the whole journal. Clearing it between phases
 * leaves just the calls that the next step causes. A Journal is declared before its Engine, since
 * locals are destroyed in reverse order.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::test {
namespace {

TEST(Lifecycle, SceneLoadWakesEveryoneBeforeAnyEnableAndEnablesBeforeAnyStart) {
    Journal journal;  // outlives the engine, which writes to it as it shuts down
    Engine engine;
    auto source = std::make_unique<FunctionSceneSource>();
    source->add("first", [&](Scene& s) {
        Object& a = s.createObject("A");
        // The journal is set after the component is added, yet A.awake is still recorded: inside a
        // builder, waking waits until the scene is built.
        a.addComponent<Recorder>().journal = &journal;
        Object& b = s.createObject("B", &a);
        b.addComponent<Recorder>().journal = &journal;
        Object& hidden = s.createObject("Hidden");
        hidden.addComponent<Recorder>().journal = &journal;
        // An object that is inactive when the build ends gets no callback, not even awake, until
        // it is first activated.
        hidden.setActive(false);
    });
    engine.setSceneSource(std::move(source));
    ASSERT_TRUE(engine.loadSceneNow("first"));
    EXPECT_EQ(journal, (Journal{"A.awake", "B.awake", "A.onEnable", "B.onEnable"}));
    engine.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"A.awake", "B.awake", "A.onEnable", "B.onEnable", "A.start", "B.start"}));

    journal.clear();
    engine.findOrNull("A")->setActive(false);
    EXPECT_EQ(journal, (Journal{"A.onDisable", "B.onDisable"}));
    EXPECT_EQ(engine.findOrNull("B"), nullptr) << "find skips inactive objects";

    journal.clear();
    // findPath() reaches inactive objects, which findOrNull() would skip.
    engine.activeScene().findPath("Hidden")->setActive(true);
    engine.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"Hidden.awake", "Hidden.onEnable", "Hidden.start"}));
}

TEST(Lifecycle, FrameOrderRunsFixedStepsThenUpdateThenLateUpdate) {
    Journal journal;  // outlives the engine, which writes to it as it shuts down
    Engine engine;
    Scene& scene = engine.newScene("t");
    Recorder& r = scene.createObject("R").addComponent<Recorder>();
    r.journal = &journal;
    r.quietFrames = false;
    engine.frame(0.045f);  // two fixed steps of 0.02 s, 0.005 s carried over
    // No awake or onEnable here: both ran during addComponent(), before the journal was set. start
    // comes ahead of the first fixed step.
    EXPECT_EQ(journal, (Journal{"R.start", "R.fixedUpdate", "R.fixedUpdate", "R.update", "R.lateUpdate"}));
    journal.clear();
    engine.frame(0.015f);  // 0.02 s accumulated: one more step
    EXPECT_EQ(journal, (Journal{"R.fixedUpdate", "R.update", "R.lateUpdate"}));
}

TEST(Lifecycle, TimeScaleZeroStopsFixedStepsButNotFrames) {
    Engine engine;
    Scene& scene = engine.newScene("t");
    scene.createObject("R").addComponent<Recorder>();
    engine.time().setTimeScale(0);
    // Ten frames are about 0.167 s of unscaled time, just over the 0.16 checked below.
    for (int i = 0; i < 10; ++i) engine.frame(kFrame);
    EXPECT_EQ(engine.time().fixedStepCount(), 0u);
    EXPECT_EQ(engine.time().time(), 0.0f);
    EXPECT_GT(engine.time().unscaledTime(), 0.16f);
    engine.time().setTimeScale(1);
    engine.frame(1.0f);  // clamped to a third of a second
    EXPECT_NEAR(engine.time().time(), 1.0f / 3, 1e-6);
    // A third of a second holds sixteen whole steps of 0.02 s (0.32 s); a seventeenth would need
    // 0.34 s.
    EXPECT_EQ(engine.time().fixedStepCount(), 16u);
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndNullsReferences) {
    Journal journal;  // outlives the engine, which writes to it as it shuts down
    Engine engine;
    Scene& scene = engine.newScene("t");
    Object& parent = scene.createObject("P");
    parent.addComponent<Recorder>().journal = &journal;
    Object& child = scene.createObject("C", &parent);
    Recorder& childRecorder = child.addComponent<Recorder>();
    childRecorder.journal = &journal;
    Ref<Object> childRef(child);
    Ref<Recorder> recorderRef(childRecorder);
    // Lets start run now, so that the cleared journal goes on to hold nothing but the teardown.
    engine.frame(kFrame);
    journal.clear();

    engine.destroy(parent);
    EXPECT_TRUE(childRef) << "still there until the frame ends";
    engine.frame(kFrame);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    // Disabling goes from parent to child, destroying from child to parent. Both follow from
    // destroying P alone.
    EXPECT_EQ(journal, (Journal{"P.onDisable", "C.onDisable", "C.onDestroy", "P.onDestroy"}));
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST(Lifecycle, ComponentsAddedToLiveObjectsWakeAtOnce) {
    Journal journal;  // outlives the engine, which writes to it as it shuts down
    Engine engine;
    Scene& scene = engine.newScene("t");
    Object& o = scene.createObject("O");
    Recorder& r = o.addComponent<Recorder>();
    EXPECT_TRUE(r.isActiveAndEnabled());
    r.journal = &journal;
    // Switched off and on before the first frame: start has not run yet, and still runs just once
    // afterwards.
    r.setEnabled(false);
    r.setEnabled(true);
    engine.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"O.onDisable", "O.onEnable", "O.start"}));
}

TEST(Lifecycle, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Engine engine;
    Scene& scene = engine.newScene("t");
    Object& a = scene.createObject("A");
    a.transform().setPosition({10, 0, 0});
    a.transform().setEulerAngles({0, 0, 90});
    Object& b = scene.createObject("B");
    b.transform().setPosition({10, 5, 0});
    b.setParent(&a, true);
    // B lies 5 along world y from A. A is turned 90 degrees about z, so that offset becomes 5
    // along A's own x.
    EXPECT_NEAR(b.transform().position().y, 5, 1e-5);
    EXPECT_NEAR(b.transform().localPosition().x, 5, 1e-5);
    Object& c = scene.createObject("C");
    c.transform().setLocalPosition({1, 0, 0});
    // The local position (1, 0, 0) is kept this time, and A's turn carries it to world (10, 1, 0).
    c.setParent(&a, false);
    EXPECT_NEAR(c.transform().position().x, 10, 1e-5);
    EXPECT_NEAR(c.transform().position().y, 1, 1e-5);
    EXPECT_EQ(a.findChild("C"), &c);
    EXPECT_EQ(c.path(), "A/C");
}

TEST(Lifecycle, MessagesReachEveryBehaviourThatHasTheOperation) {
    Engine engine;
    Scene& scene = engine.newScene("t");
    Object& o = scene.createObject("O");
    Recorder& first = o.addComponent<Recorder>();
    Recorder& second = o.addComponent<Recorder>();
    o.sendMessage("Add", 5);
    o.sendMessage("Add", 2.0f);  // a float argument fits an int parameter
    EXPECT_EQ(first.total, 7);
    EXPECT_EQ(second.total, 7);

    log::Capture capture;
    o.sendMessage("NoSuchThing");
    first.call("Missing");
    o.sendMessage("Add", std::string("x"));
    EXPECT_TRUE(capture.contains("message 'NoSuchThing' has no receiver on 'O'"));
    EXPECT_TRUE(capture.contains("unknown operation 'Missing' on Recorder of 'O'"));
    EXPECT_TRUE(capture.contains("'Add' on Recorder of 'O' got an argument of the wrong type"));
    // An argument of the wrong type is logged and the operation is not run.
    EXPECT_EQ(first.total, 7);
}

}  // namespace
}  // namespace engine::test
