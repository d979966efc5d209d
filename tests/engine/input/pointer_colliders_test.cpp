#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"
#include "input_test_support.h"

namespace engine {
namespace {

using namespace engine::testing;

constexpr float kFrame = 1.0f / 60;
constexpr int kControlsLayer = 5;

// Writes each pointer press and release it gets into a shared list.
class PressRecorder : public Behaviour {
public:
    explicit PressRecorder(std::vector<std::string>& heard) : heard_(heard) {}
    void onPointerDown() override { heard_.push_back("down " + object().name()); }
    void onPointerUp() override { heard_.push_back("up " + object().name()); }

private:
    std::vector<std::string>& heard_;
};

// A level seen by a perspective main camera, and the on-screen controls seen by an orthographic
// camera of their own drawn over it, far from the level.
class PointerCollidersTest : public ::testing::Test {
protected:
    PointerCollidersTest() {
        engine.emplace<Physics3D>();
        engine.emplace<Render>(Backend::Null, 800, 600);
        input.setScreenSize(800, 600);
        Object& main = scene.createObject("Main Camera");
        main.setTag("MainCamera");
        main.transform().setPosition({0, 0, -10});
        main.addComponent<Camera>().cullingMask = 1;

        Object& controls = scene.createObject("UICamera");
        controls.transform().setPosition({0, -100, -10});
        controlsCamera = &controls.addComponent<Camera>();
        controlsCamera->orthographic = true;
        controlsCamera->cullingMask = 1 << kControlsLayer;
        controlsCamera->depth = 1;

        box("SkipButton", {0, 0, 0}, 0);
        box("ForwardInput", {3, -100, 0}, kControlsLayer);
    }

    void box(std::string name, Vec3 at, int layer) {
        Object& o = scene.createObject(std::move(name));
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider3D>();
        o.addComponent<PressRecorder>(heard);
    }
    void frame(const std::vector<SDL_Event>& events = {}) {
        for (const SDL_Event& e : events) input.handleEvent(e);
        engine.frame(kFrame);
    }
    // The window point (top-left origin) where a world point shows through a camera.
    static std::pair<int, int> windowPoint(const Camera& camera, Vec3 world) {
        const Vec3 s = camera.worldToScreenPoint(world);
        return {static_cast<int>(s.x), static_cast<int>(600 - s.y)};
    }

    Engine engine;
    Input& input = engine.emplace<Input>(engine);
    Scene& scene = engine.newScene("level");
    Camera* controlsCamera = nullptr;
    std::vector<std::string> heard;
};

TEST_F(PointerCollidersTest, PressesGoToTheColliderOfTheTopmostCameraUnderThePointer) {
    const auto [gasX, gasY] = windowPoint(*controlsCamera, {3, -100, 0});
    frame({mouseDown(gasX, gasY)});
    frame({mouseMove(gasX + 200, gasY)});
    frame({mouseUp(gasX + 200, gasY)});
    // The centre of the screen shows the level's button through the main camera only.
    frame({mouseDown(400, 300)});
    frame({mouseUp(400, 300)});
    // Nothing there in either camera.
    frame({mouseDown(10, 10)});
    frame({mouseUp(10, 10)});
    EXPECT_EQ(heard, (std::vector<std::string>{"down ForwardInput", "up ForwardInput", "down SkipButton",
                                               "up SkipButton"}));
}

TEST_F(PointerCollidersTest, HeldButtonPressesItsColliderLikeAFinger) {
    input.holdButton("ForwardInput", true);
    frame();
    frame();
    input.holdButton("ForwardInput", false);
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"down ForwardInput", "up ForwardInput"}));
}

}  // namespace
}  // namespace engine
