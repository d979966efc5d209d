/*
 * Runs a real Engine through loading, copying and finding, with scenes built by functions instead
 * of files. A test hands the engine a source, steps it with frame(kFrame), and then looks at the
 * active scene, at references kept from before the load, and at the journal that recorders write
 * to. The steps matter because a load may take effect at once, at the end of a frame or some
 * frames later, depending on the call. The copying tests skip the source: they fill a scene from
 * newScene and instantiate from an object in it.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::test {
namespace {

// Holds a reference to an object, one to a component, a list of references and plain values, so
// that one copy shows what becomes of each kind.
struct Linked : Behaviour {
    Ref<Object> target;
    Ref<Linked> peer;
    std::vector<Ref<Object>> list;
    float speed = 1;
    std::string label;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.registry().add<Recorder>("Recorder");
        // Each field is registered under a name with its member pointer, which tells the registry
        // where in a Linked the value lives.
        engine.registry()
            .add<Linked>("Linked")
            .field("target", &Linked::target)
            .field("peer", &Linked::peer)
            .field("list", &Linked::list)
            .field("speed", &Linked::speed)
            .field("label", &Linked::label);
    }
    // Members are destroyed in reverse order of declaration, so this has to stay above the engine:
    // with the two swapped, onDisable and onDestroy would be noted into a vector already gone.
    Journal journal;  // outlives the engine, which writes to it as it shuts down
    Engine engine;
};

TEST_F(SceneTest, ReloadDiscardsEverythingButTheSurvivors) {
    auto source = std::make_unique<FunctionSceneSource>();
    int builds = 0;
    source->add("level", [&](Scene& s) {
        ++builds;
        s.createObject("Thing").addComponent<Recorder>().journal = &journal;
        // A second build makes no Manager, so the one found after the reload can only be the
        // survivor from the first.
        if (builds == 1) s.createObject("Manager").addComponent<Recorder>().journal = &journal;
    });
    engine.setSceneSource(std::move(source));
    ASSERT_TRUE(engine.loadSceneNow("level"));
    Object* manager = engine.findOrNull("Manager");
    ASSERT_NE(manager, nullptr);
    engine.dontDestroyOnLoad(*manager);
    Ref<Object> firstThing(engine.findOrNull("Thing"));
    engine.frame(kFrame);
    // Drops what the first load and first frame noted, leaving the journal to the reload alone.
    journal.clear();

    // Index 0 is "level", the first name added. The call only asks for the load; the frame below
    // carries it out.
    ASSERT_TRUE(engine.loadScene(0));
    EXPECT_TRUE(firstThing) << "the load waits for the end of the frame";
    engine.frame(kFrame);
    EXPECT_FALSE(firstThing);
    EXPECT_EQ(engine.activeScene().name(), "level");
    EXPECT_NE(engine.findOrNull("Manager"), nullptr);
    EXPECT_NE(engine.findOrNull("Thing"), nullptr);
    // The old Thing is torn down before the new one wakes. No Manager line may appear, since a
    // survivor neither sleeps nor wakes again, and no Thing.start, since the new Thing has not yet
    // had a frame of its own.
    EXPECT_EQ(journal, (Journal{"Thing.onDisable", "Thing.onDestroy", "Thing.awake", "Thing.onEnable"}));
}

// What a load can leave for later waits until the new scene has been on screen: freeing the old
// scene's objects (references to them read null at once all the same) and, when asked for,
// readying the next load.
TEST(SceneLoad, ALoadFreesTheOldSceneAndReadiesTheNextOnceTheNewOneHasBeenShown) {
    // Counts destructor runs, which tells the moment an object is really freed apart from the
    // moment references to it read null.
    struct Freed : Component {
        int* count = nullptr;
        ~Freed() override { ++*count; }
    };
    for (bool readyAhead : {false, true}) {
        SCOPED_TRACE(readyAhead ? "ready ahead" : "not ready ahead");
        // Declared before the engine so that a Thing destroyed along with the engine still has a
        // live counter to add to.
        int freed = 0;
        Engine engine;
        engine.setReadyAhead(readyAhead);
        auto owned = std::make_unique<FunctionSceneSource>();
        // Taken before ownership moves to the engine, as the test reads the source's record of
        // prepared scenes later.
        FunctionSceneSource& source = *owned;
        source.add("level", [&](Scene& s) { s.createObject("Thing").addComponent<Freed>().count = &freed; });
        engine.setSceneSource(std::move(owned));
        ASSERT_TRUE(engine.loadSceneNow("level"));
        engine.frame(kFrame);
        engine.frame(kFrame);
        // The two frames let the work left over from the first load run, so what is recorded from
        // here on belongs to the second.
        source.prepared.clear();
        Ref<Object> old(engine.findOrNull("Thing"));

        ASSERT_TRUE(engine.loadSceneNow("level"));
        EXPECT_FALSE(old);
        engine.frame(kFrame);
        EXPECT_EQ(freed, 0) << "not while the new scene's first frame is on its way";
        EXPECT_TRUE(source.prepared.empty());
        // This second frame comes after the new scene has been shown, so the waiting work runs
        // now: one old Thing is freed, and the scene is readied if that was asked for.
        engine.frame(kFrame);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(source.prepared,
                  readyAhead ? std::vector<std::string>{"level"} : std::vector<std::string>{});
    }
}

TEST_F(SceneTest, AsyncLoadFinishesOnALaterFrame) {
    auto source = std::make_unique<FunctionSceneSource>();
    source->add("menu", [](Scene& s) { s.createObject("Menu"); });
    source->add("game", [](Scene& s) { s.createObject("Game"); });
    engine.setSceneSource(std::move(source));
    engine.loadSceneNow("menu");
    // The returned handle is how the caller follows the load: after one frame it is still pending
    // with the menu active, and after the next it is done and the game has taken over.
    auto load = engine.loadSceneAsync("game");
    engine.frame(kFrame);
    EXPECT_FALSE(load->done);
    EXPECT_EQ(engine.activeScene().name(), "menu");
    engine.frame(kFrame);
    EXPECT_TRUE(load->done);
    EXPECT_EQ(engine.activeScene().name(), "game");
    // Build indexes follow the order of adding: menu is 0 and game is 1.
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);

    log::Capture capture;
    // Requests that match no scene return false and log why. Index 7 is out of range here, as the
    // source has two scenes.
    EXPECT_FALSE(engine.loadScene("nowhere"));
    EXPECT_FALSE(engine.loadScene(7));
    EXPECT_TRUE(capture.contains("no scene named 'nowhere'"));
    EXPECT_TRUE(capture.contains("no scene at build index 7"));
}

// A ride scripted from a scene's first frame must not depend on how long the scenes before it ran:
// the frames that carry a physics step are the same as when the scene is the first of the run.
TEST(SceneLoad, PhysicsStepsFallOnTheSameFramesWhateverRanBefore) {
    // A negative count loads the game first of all. Otherwise the menu runs for that many frames
    // plus the one that ends with the load, so 0 still means one menu frame and 5 means six.
    auto stepsPerFrame = [](int framesBefore) {
        Engine engine;
        auto source = std::make_unique<FunctionSceneSource>();
        source->add("menu", [](Scene&) {});
        source->add("game", [](Scene&) {});
        engine.setSceneSource(std::move(source));
        engine.loadSceneNow(framesBefore < 0 ? "game" : "menu");
        if (framesBefore >= 0) {
            for (int i = 0; i < framesBefore; ++i) engine.frame(kFrame);
            engine.loadScene("game");
            engine.frame(kFrame);  // the load takes effect at the end of this frame
        }
        std::vector<std::uint64_t> steps;
        for (int i = 0; i < 12; ++i) {
            // Takes the difference in the running total around one frame, so the result does not
            // depend on whether the total carries on from an earlier scene.
            const std::uint64_t before = engine.time().fixedStepCount();
            engine.frame(kFrame);
            steps.push_back(engine.time().fixedStepCount() - before);
        }
        return steps;
    };
    const auto first = stepsPerFrame(-1);
    // The starting lengths differ by one frame at a time, so a remainder of time carried over from
    // the menu would shift the pattern for some of them.
    for (int framesBefore = 0; framesBefore < 6; ++framesBefore)
        EXPECT_EQ(stepsPerFrame(framesBefore), first) << framesBefore << " frames of another scene before";
}

TEST_F(SceneTest, ABadSceneFileFailsTheRunWithItsMessage) {
    auto source = std::make_unique<FunctionSceneSource>();
    // Throws after making an object, as a content error halfway through a file would. The engine
    // has to catch it, keep the text unchanged and drop Half.
    source->add("broken", [](Scene& s) {
        s.createObject("Half");
        throw DataError("broken.json: Half: Linked.speed: expected a number");
    });
    engine.setSceneSource(std::move(source));
    log::Capture capture;
    EXPECT_FALSE(engine.loadSceneNow("broken"));
    EXPECT_TRUE(engine.failed());
    EXPECT_EQ(engine.failure(), "broken.json: Half: Linked.speed: expected a number");
    EXPECT_EQ(engine.activeScene().rootCount(), 0u) << "a half-built scene is dropped";
}

TEST_F(SceneTest, CopyingATemplateRemapsReferencesInsideTheCopy) {
    Scene& scene = engine.newScene("t");
    Object& outside = scene.createObject("Outside");
    Object& original = scene.createObject("Bridge");
    original.setActive(false);  // a template
    Object& plank = scene.createObject("Plank", &original);
    Linked& rootLink = original.addComponent<Linked>();
    Linked& plankLink = plank.addComponent<Linked>();
    rootLink.target = plank;
    rootLink.peer = plankLink;
    // One list mixes both kinds: the plank lies inside the copied tree and has to become the
    // copied plank, while the outside object has to stay the same pointer.
    rootLink.list = {Ref<Object>(plank), Ref<Object>(outside)};
    rootLink.speed = 3;
    rootLink.label = "copy me";
    plankLink.target = outside;

    Object& copy = engine.instantiate(original, nullptr);
    copy.setActive(true);
    Object* copiedPlank = copy.findChild("Plank");
    ASSERT_NE(copiedPlank, nullptr);
    auto* copiedLink = copy.getComponent<Linked>();
    ASSERT_NE(copiedLink, nullptr);
    EXPECT_EQ(copiedLink->target.get(), copiedPlank);
    EXPECT_EQ(copiedLink->peer.get(), copiedPlank->getComponent<Linked>());
    EXPECT_EQ(copiedLink->list[0].get(), copiedPlank);
    EXPECT_EQ(copiedLink->list[1].get(), &outside) << "references outside the copy stay";
    EXPECT_EQ(copiedPlank->getComponent<Linked>()->target.get(), &outside);
    EXPECT_EQ(copiedLink->speed, 3);
    EXPECT_EQ(copiedLink->label, "copy me");
    EXPECT_EQ(rootLink.target.get(), &plank) << "the original is untouched";
}

TEST_F(SceneTest, CopiesWakeLikeNewObjects) {
    Scene& scene = engine.newScene("t");
    Object& original = scene.createObject("Template");
    // This recorder gets no journal, so it notes nothing and the test goes by the copy's state
    // alone.
    original.addComponent<Recorder>();
    Object& parent = scene.createObject("Parent");
    Object& copy = engine.instantiate(original, &parent);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_TRUE(copy.getComponent<Recorder>()->isActiveAndEnabled());
    EXPECT_EQ(copy.parent(), &parent);
}

// Keeps the world position seen inside the callbacks; reading it after instantiate returns would
// not show a pose that was set too late.
struct SeesItsPose : Behaviour {
    Vec3 atAwake, atEnable;
    void awake() override { atAwake = transform().position(); }
    void onEnable() override { atEnable = transform().position(); }
};

TEST_F(SceneTest, ACopyPlacedAtAPoseIsThereWhenItWakes) {
    engine.registry().add<SeesItsPose>("SeesItsPose");
    Scene& scene = engine.newScene("t");
    Object& original = scene.createObject("Plank");
    original.addComponent<SeesItsPose>();
    Object& parent = scene.createObject("Bridge");
    // With the parent at x 10, the world pose (12, 3, 0) means a local one of (2, 3, 0). Were the
    // pose taken as local, the copy would read (22, 3, 0).
    parent.transform().setPosition({10, 0, 0});
    Object& copy = engine.instantiate(original, &parent, {12, 3, 0}, Quat::euler(0, 0, 30));
    auto* seen = copy.getComponent<SeesItsPose>();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->atAwake, (Vec3{12, 3, 0})) << "a world pose, under a moved parent";
    EXPECT_EQ(seen->atEnable, (Vec3{12, 3, 0}));
    EXPECT_NEAR(copy.transform().eulerAngles().z, 30, 1e-3);
    EXPECT_EQ(copy.parent(), &parent);
}

TEST_F(SceneTest, FindByNameAndTagSeesOnlyActiveObjects) {
    Scene& scene = engine.newScene("t");
    Object& a = scene.createObject("A");
    a.setTag("MainCamera");
    Object& b = scene.createObject("B", &a);
    b.setTag("MainCamera");
    EXPECT_EQ(engine.findWithTag("MainCamera"), &a);
    EXPECT_EQ(engine.findAllWithTag("MainCamera").size(), 2u);
    EXPECT_EQ(engine.findOrNull("A/B"), &b);
    // B's own switch is untouched, yet B drops out of the searches too, because an object under an
    // inactive parent is not active in the hierarchy.
    a.setActive(false);
    EXPECT_EQ(engine.findWithTag("MainCamera"), nullptr);
    log::Capture capture;
    EXPECT_EQ(engine.find("B"), nullptr);
    EXPECT_TRUE(capture.contains("no active object named 'B'"));
}

}  // namespace
}  // namespace engine::test
