/*
 * Checks that a button held by name turns into a touch at the place where the object of that name
 * is drawn. Holds come from holdButton, from mapped keys or from a timed script, and the tests
 * follow the resulting touches through their phases frame by frame. Most tests swap the cameras
 * for a simple projection, so expected pixels can be worked out by hand, and the last one uses
 * real cameras. Input has to be given before the engine steps, because a frame's touches are read
 * after it.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "input_test_support.h"

namespace engine {
namespace {

using namespace engine::testing;

// A fixed step makes script times fall on known frames.
constexpr float kFrame = 1.0f / 60;
constexpr int kControlsLayer = 5;

// Stands in for the controls camera: it draws only its layer, 10 px per world unit from (100, 50).
std::optional<Vec2> fakeProject(const Object& o) {
    // An empty result means the object cannot be placed on screen, so a button on another layer
    // gets no touch. On the right layer {2, 3, 0} lands at 120,80, and z plays no part.
    if (o.layer() != kControlsLayer) return std::nullopt;
    const Vec3 p = o.transform().position();
    return Vec2{100 + 10 * p.x, 50 + 10 * p.y};
}

// Each test starts with ForwardInput at 120,80 and LeftLean at 80,50, neither of them held. The
// engine is declared first because input and scene are references obtained from it during
// construction.
class HeldButtonsTest : public ::testing::Test {
protected:
    HeldButtonsTest() : input(engine.emplace<Input>(engine)), scene(engine.newScene("controls")) {
        input.setScreenSize(800, 600);
        input.setProjector(fakeProject);
        forward = &button("ForwardInput", {2, 3, 0});
        left = &button("LeftLean", {-2, 0, 0});
    }

    // Without the layer the projector would refuse the object. The scene keeps the object, and
    // callers get only a reference.
    Object& button(std::string name, Vec3 at) {
        Object& o = scene.createObject(std::move(name));
        o.setLayer(kControlsLayer);
        o.transform().setPosition(at);
        return o;
    }
    // Events go in first so that this same step acts on them. Called without events, it shows what
    // holds carried over from earlier frames do.
    std::string frame(const std::vector<SDL_Event>& events = {}) {
        for (const SDL_Event& e : events) input.handleEvent(e);
        engine.frame(kFrame);
        return describe(input.touches());
    }

    Engine engine;
    Input& input;
    Scene& scene;
    Object* forward = nullptr;
    Object* left = nullptr;
};

TEST_F(HeldButtonsTest, HeldButtonIsATouchAtItsProjectedCentre) {
    input.holdButton("ForwardInput", true);
    EXPECT_EQ(frame(), "1000 Began 120,80");
    EXPECT_TRUE(input.pointer().wentDown);
    EXPECT_EQ(input.pointer().position, (Vec2{120, 80}));
    EXPECT_EQ(frame(), "1000 Stationary 120,80");
    // Two world units to the right are 20 px, which gives the delta of 20,0 while the touch keeps
    // its id.
    forward->transform().setPosition({4, 3, 0});
    EXPECT_EQ(frame(), "1000 Moved 140,80 d=20,0");

    input.holdButton("LeftLean", true);
    // The second name held gets the next id, and its start leaves the first touch stationary.
    EXPECT_EQ(frame(), "1000 Stationary 140,80; 1001 Began 80,50");
    input.holdButton("ForwardInput", false);
    input.holdButton("LeftLean", false);
    // An ended touch is still listed for one frame, and the next frame's list is empty.
    EXPECT_EQ(frame(), "1000 Ended 140,80; 1001 Ended 80,50");
    EXPECT_TRUE(input.pointer().wentUp);
    EXPECT_EQ(frame(), "");

    // Each name keeps its id, whatever order it is held in later.
    input.holdButton("LeftLean", true);
    EXPECT_EQ(frame(), "1001 Began 80,50");
}

TEST_F(HeldButtonsTest, ButtonOffScreenCancelsItsTouchAndSaysSoOnce) {
    log::Capture capture;
    input.holdButton("ForwardInput", true);
    frame();
    // Hiding the object does not release the hold. The touch is canceled at its last position, and
    // three hidden frames log a single line.
    forward->setActive(false);
    EXPECT_EQ(frame(), "1000 Canceled 120,80");
    EXPECT_EQ(frame(), "");
    frame();
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(
        capture.contains("\"ForwardInput\" is held but no active object has that name", log::Level::Info));

    // Nothing calls holdButton again: the hold outlasted the hidden frames, so a new touch begins
    // under the old id.
    forward->setActive(true);
    EXPECT_EQ(frame(), "1000 Began 120,80");

    // On a layer no camera draws, it cannot be placed either.
    left->setLayer(0);
    input.holdButton("LeftLean", true);
    EXPECT_EQ(frame(), "1000 Stationary 120,80");
    EXPECT_TRUE(capture.contains("\"LeftLean\" is held but no enabled camera shows it", log::Level::Info));
}

TEST_F(HeldButtonsTest, HeldButtonFollowsWhicheverActiveObjectHasItsName) {
    input.holdButton("ForwardInput", true);
    EXPECT_EQ(frame(), "1000 Began 120,80");
    Object& spare = button("ForwardInput", {0, 0, 0});
    EXPECT_EQ(frame(), "1000 Stationary 120,80") << "the first in the scene keeps it";
    forward->setActive(false);
    // The touch belongs to the name and not to the object, so it moves over to the spare instead
    // of ending. From 120,80 to 100,50 is -20,-30.
    EXPECT_EQ(frame(), "1000 Moved 100,50 d=-20,-30");
    forward->setActive(true);
    EXPECT_EQ(frame(), "1000 Moved 120,80 d=20,30");
    // Renaming has the same effect as hiding, as the object is looked up by its current name while
    // held.
    forward->setName("Retired");
    EXPECT_EQ(frame(), "1000 Moved 100,50 d=-20,-30");
    engine.destroy(spare);
    frame();  // destroyed at the end of this frame
    EXPECT_EQ(frame(), "1000 Canceled 100,50") << "gone with the last object of that name";
    forward->setName("ForwardInput");
    EXPECT_EQ(frame(), "1000 Began 120,80");
}

TEST_F(HeldButtonsTest, MappedKeysHoldButtons) {
    input.mapKey(SDLK_UP, "ForwardInput");
    input.mapKey(SDLK_w, "ForwardInput");
    input.mapKey(SDLK_LEFT, "LeftLean");

    // The release of a key that was never down changes nothing.
    EXPECT_EQ(frame({fixtures::keyEvent(SDL_KEYUP, SDLK_LEFT), fixtures::keyEvent(SDL_KEYDOWN, SDLK_UP)}),
              "1000 Began 120,80");
    // A second key for the same button, another down of a key already held and an unmapped key all
    // leave the one touch as it is.
    EXPECT_EQ(frame({fixtures::keyEvent(SDL_KEYDOWN, SDLK_w), fixtures::keyEvent(SDL_KEYDOWN, SDLK_UP, true),
                     fixtures::keyEvent(SDL_KEYDOWN, SDLK_SPACE)}),
              "1000 Stationary 120,80");
    // Still held by the other key.
    EXPECT_EQ(frame({fixtures::keyEvent(SDL_KEYUP, SDLK_UP)}), "1000 Stationary 120,80");
    // The button is let go only with the last of its keys.
    EXPECT_EQ(frame({fixtures::keyEvent(SDL_KEYUP, SDLK_w)}), "1000 Ended 120,80");

    // A key and holdButton hold independently.
    input.holdButton("LeftLean", true);
    frame({fixtures::keyEvent(SDL_KEYDOWN, SDLK_LEFT)});
    EXPECT_EQ(frame({fixtures::keyEvent(SDL_KEYUP, SDLK_LEFT)}), "1001 Stationary 80,50");

    // Keys whose ups will not come are let go when focus goes.
    frame({fixtures::keyEvent(SDL_KEYDOWN, SDLK_UP)});
    // Losing focus drops the hold made by the key but not the one made through holdButton. 1001 is
    // listed first because its touch began before this latest 1000.
    EXPECT_EQ(frame({focusLost()}), "1001 Stationary 80,50; 1000 Ended 120,80");
}

// Maps the words used in a script to object names. Parsing and playing both take the table.
const ScriptButtons kButtons = {{"gas", "ForwardInput"}, {"left", "LeftLean"}};

TEST_F(HeldButtonsTest, ScriptHoldsButtonsFromTheStartTime) {
    // Each line gives a time in seconds and the full set held from then on, so "none" releases
    // both buttons.
    auto script = InputScript::parse("0 gas\n0.09 gas+left\n0.19 none\n", kButtons);
    // Stops the test here if parsing failed, before the optional is dereferenced.
    ASSERT_TRUE(script);
    InputScriptPlayer& player = input.playScript(std::move(*script), kButtons);

    EXPECT_EQ(frame(), "");  // not started: nothing held yet
    // Script time zero is the engine's present time, not the moment the script was handed over.
    player.start(engine.time().preciseTime());
    std::vector<std::string> frames;
    // Entry i is (i + 1)/60 s after the start. Entry 4 is at 0.083 s and entry 5 at 0.1 s, the
    // first past 0.09; entry 11 is at 0.2 s, the first past 0.19.
    for (int i = 0; i < 14; ++i) frames.push_back(frame());
    // 1/60 s frames: 0.09 s falls between the 5th and 6th frame after the start, 0.19 s between the 11th and
    // 12th.
    EXPECT_EQ(frames[0], "1000 Began 120,80");
    EXPECT_EQ(frames[4], "1000 Stationary 120,80");
    EXPECT_EQ(frames[5], "1000 Stationary 120,80; 1001 Began 80,50");
    EXPECT_EQ(frames[10], "1000 Stationary 120,80; 1001 Stationary 80,50");
    EXPECT_EQ(frames[11], "1000 Ended 120,80; 1001 Ended 80,50");
    EXPECT_EQ(frames[12], "");
}

TEST(InputScriptPlayer, StartsAgainWithEachLoadOfTheLevelScene) {
    Engine engine;
    Input& input = engine.emplace<Input>(engine);
    input.setProjector(fakeProject);
    auto script = InputScript::parse("0 gas\n0.04 none\n", kButtons);
    input.playScript(std::move(*script), kButtons).startOnLoad("ingame");

    // The button is in the scene before it is woken, so it can be touched from the first frame. It
    // stays at the origin, which projects to 100,50.
    auto load = [&](std::string name) {
        Scene& scene = engine.newScene(std::move(name));
        scene.createObject("ForwardInput").setLayer(kControlsLayer);
        engine.wake(scene);
    };
    auto frames = [&](int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            engine.frame(kFrame);
            out.push_back(describe(input.touches()));
        }
        return out;
    };
    load("menu");
    // The menu has the same button, yet nothing is held, because the script waits for a scene
    // named "ingame".
    EXPECT_EQ(frames(2), (std::vector<std::string>{"", ""}));
    // Frames fall at 0.017, 0.033 and 0.05 s, so the third is the first past 0.04 and ends the
    // touch.
    const std::vector<std::string> attempt = {"1000 Began 100,50", "1000 Stationary 100,50",
                                              "1000 Ended 100,50", ""};
    load("ingame");
    EXPECT_EQ(frames(4), attempt);
    // Lets the script run well past its end, so the touches after the next load can only come from
    // a new start.
    frames(10);
    load("ingame");
    EXPECT_EQ(frames(4), attempt);
}

// Touches of every frame of a scripted run with a finger and a moving button.
std::vector<std::string> scriptedRun() {
    // Every call builds its own engine, so nothing carries over from one run to the next.
    Engine engine;
    Input& input = engine.emplace<Input>(engine);
    input.setScreenSize(800, 600);
    input.setProjector(fakeProject);
    Scene& scene = engine.newScene("controls");
    Object& gas = scene.createObject("ForwardInput");
    gas.setLayer(kControlsLayer);
    scene.createObject("LeftLean").setLayer(kControlsLayer);
    auto script = InputScript::parse("0 gas\n0.3 left\n0.5 gas+left\n0.8 none\n1.0 gas\n", kButtons);
    input.playScript(std::move(*script), kButtons).start(0);

    std::vector<std::string> frames;
    for (int i = 0; i < 90; ++i) {
        // The button creeps 0.1 px a frame and jumps back every 20 frames, so its held touch keeps
        // moving.
        gas.transform().setPosition({0.01f * static_cast<float>(i % 20), 0, 0});
        // The finger is down while the script holds both buttons, which mixes real and scripted
        // touches.
        if (i == 40) input.handleEvent(fingerDown(1, 0.3f, 0.6f));
        if (i == 45) input.handleEvent(fingerUp(1, 0.3f, 0.6f));
        engine.frame(kFrame);
        // The pointer's edges are added so that the comparison covers them too.
        frames.push_back(describe(input.touches()) + (input.pointer().wentDown ? " down" : "") +
                         (input.pointer().wentUp ? " up" : ""));
    }
    return frames;
}

TEST(InputDeterminism, SameScriptGivesTheSameTouches) {
    const auto first = scriptedRun();
    const auto second = scriptedRun();
    EXPECT_EQ(first, second);
    // Two runs without touches would also be equal, so this makes sure that the script did
    // something.
    EXPECT_NE(std::find(first.begin(), first.end(), "1000 Began 100,50 down"), first.end());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// No projector is set here, so the input has to find the place through the scene's cameras.
TEST(CameraProjector, ButtonIsTouchedThroughTheTopCameraThatDrawsItsLayer) {
    Engine engine;
    engine.emplace<Render>(Backend::Null, 800, 600);
    Input& input = engine.emplace<Input>(engine);
    input.setScreenSize(800, 600);
    Scene& scene = engine.newScene("level");

    Object& main = scene.createObject("Main Camera");
    main.transform().setPosition({0, 0, -10});
    Camera& mainCamera = main.addComponent<Camera>();
    Object& controls = scene.createObject("UICamera");
    controls.transform().setPosition({0, 0, -10});
    Camera& controlsCamera = controls.addComponent<Camera>();
    controlsCamera.orthographic = true;
    controlsCamera.orthographicSize = 5;
    // Only bit 5 is set, so this camera draws the controls layer and nothing else. Its depth of 1
    // puts it on top.
    controlsCamera.cullingMask = 1 << kControlsLayer;
    controlsCamera.depth = 1;
    Object& gas = scene.createObject("ForwardInput");
    gas.setLayer(kControlsLayer);
    gas.transform().setPosition({2, 1, 0});

    input.holdButton("ForwardInput", true);
    engine.frame(kFrame);
    ASSERT_EQ(input.touchCount(), 1);
    // Orthographic, 5 units half height, 4:3: x 2 is 0.3 of the half width right of the centre.
    EXPECT_NEAR(input.touches()[0].position.x, 520, 1e-3);
    // One unit of the 5 units half height is 60 px above the centre at 300, so y counts upwards.
    EXPECT_NEAR(input.touches()[0].position.y, 360, 1e-3);

    // With the controls camera off, the main camera (it draws every layer) shows the button.
    controlsCamera.setEnabled(false);
    engine.frame(kFrame);
    const Vec3 seen = mainCamera.worldToScreenPoint({2, 1, 0});
    ASSERT_EQ(input.touchCount(), 1);
    // A change of camera continues the same touch at a new place.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].position, (Vec2{seen.x, seen.y}));

    // Behind every camera that draws it, it cannot be touched.
    log::Capture capture;
    // The main camera, the only one still enabled, stands at z -10 and looks towards +z, so z -20
    // is behind it.
    gas.transform().setPosition({2, 1, -20});
    engine.frame(kFrame);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(capture.contains("no enabled camera shows it", log::Level::Info));
}

}  // namespace
}  // namespace engine
