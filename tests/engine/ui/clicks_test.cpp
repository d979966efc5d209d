#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

class Recorder : public Behaviour {
public:
    Recorder() { operation("Record", &Recorder::record); }
    void record(int value) { calls.push_back(value); }
    std::vector<int> calls;
};

/// A 1280 × 720 screen and canvas: canvas units are pixels.
class ClickTest : public ::testing::Test {
protected:
    Engine engine;
    Render& render = engine.emplace<Render>(Backend::Null, 1280, 720);
    Ui& ui = engine.emplace<Ui>(engine);
    Scene& scene = engine.newScene("clicks");
    Object& canvas = makeCanvas();

    Object& makeCanvas() {
        Object& o = scene.createObject("Canvas");
        o.addComponent<Canvas>();
        return o;
    }
    /// A widget whose centre is at `centre` (pixels) and whose clicks are counted in `clicks`.
    Button& addButton(const std::string& name, Vec2 centre, Vec2 size, int& clicks,
                      Object* parent = nullptr) {
        Object& o = scene.createObject(name, parent ? parent : &canvas);
        RectLayout& layout = o.addComponent<RectLayout>();
        layout.size = size;
        layout.setAnchoredPosition(centre - Vec2{640, 360});
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        b.addListener([&clicks] { ++clicks; });
        return b;
    }
    void tap(Vec2 at) { tap(at, at); }
    void tap(Vec2 down, Vec2 up) {
        ui.handlePointer({down, true, true, false});
        ui.handlePointer({up, true, false, false});
        ui.handlePointer({up, false, false, true});
    }
};

TEST_F(ClickTest, ClickReachesTheTopmostInteractableButton) {
    int below = 0, above = 0;
    Button& lower = addButton("Lower", {400, 300}, {200, 100}, below);
    Button& upper = addButton("Upper", {450, 300}, {200, 100}, above);  // later sibling: drawn on top
    upper.interactable = false;

    tap({460, 300});  // where both overlap
    EXPECT_EQ(below, 1) << "a non-interactable button lets the press through";
    EXPECT_EQ(above, 0);

    upper.interactable = true;
    tap({460, 300});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);

    tap({320, 300});  // only the lower one is there
    EXPECT_EQ(below, 2);
    tap({900, 600});  // nothing there
    EXPECT_EQ(below + above, 3);

    lower.object().setActive(false);
    tap({320, 300});
    EXPECT_EQ(below, 2) << "hidden buttons take no clicks";
}

TEST_F(ClickTest, DownAndUpMustBeOverTheSameButton) {
    int a = 0, b = 0;
    Button& left = addButton("A", {200, 200}, {100, 100}, a);
    addButton("B", {600, 200}, {100, 100}, b);

    tap({200, 200}, {600, 200});
    tap({600, 200}, {200, 200});
    tap({200, 200}, {1000, 700});
    EXPECT_EQ(a + b, 0);

    ui.handlePointer({{200, 200}, true, true, false});
    EXPECT_TRUE(left.pressed());
    EXPECT_EQ(left.tint(), left.pressedColor);
    ui.handlePointer({{600, 200}, true, false, false});
    EXPECT_FALSE(left.pressed()) << "dragged off, no longer pressed";
    ui.handlePointer({{200, 200}, true, false, false});
    EXPECT_TRUE(left.pressed()) << "dragged back on";
    ui.handlePointer({{200, 200}, false, false, true});
    EXPECT_FALSE(left.pressed());
    EXPECT_EQ(a, 1);
}

TEST_F(ClickTest, APlainImageOnTopBlocksTheButtonBelow) {
    int clicks = 0;
    addButton("Play", {640, 360}, {200, 100}, clicks);
    Object& panel = scene.createObject("Panel", &canvas);
    RectLayout& layout = panel.addComponent<RectLayout>();
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    layout.size = {0, 0};
    Image& veil = panel.addComponent<Image>();
    tap({640, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.raycast({640, 360}), &veil);

    veil.raycastTarget = false;
    tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, SceneListenersSendMessagesAndShowOrHideObjects) {
    int clicks = 0;
    Button& button = addButton("Next", {640, 360}, {200, 100}, clicks);
    Object& receiver = scene.createObject("Receiver");
    Recorder& recorder = receiver.addComponent<Recorder>();
    Object& page = scene.createObject("Page");
    button.clickTargets = {&receiver, &page, nullptr};
    button.clickOperations = {"Record", "setActive", "Record"};
    button.clickArguments = {"42", "false"};

    log::Capture capture;
    tap({640, 360});
    EXPECT_EQ(recorder.calls, std::vector<int>{42});
    EXPECT_FALSE(page.activeSelf());
    EXPECT_EQ(clicks, 1) << "code listeners run too";
    EXPECT_TRUE(capture.contains("no target for click operation Record"));
}

// The whole path: an SDL mouse click goes through the Input subsystem's pointer to the button.
TEST(UiInput, MouseClickThroughTheInputSubsystemClicksTheButton) {
    Engine engine;
    engine.emplace<Render>(Backend::Null, 1280, 720);
    Input& input = engine.emplace<Input>(engine);
    input.setScreenSize(1280, 720);
    engine.emplace<Ui>(engine);
    Scene& scene = engine.newScene("input");
    Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& o = scene.createObject("Play", &canvas);
    o.addComponent<RectLayout>().size = {200, 100};  // centred on the screen
    o.addComponent<Image>();
    int clicks = 0;
    o.addComponent<Button>().addListener([&] { ++clicks; });

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640;
    e.button.y = 360;
    input.handleEvent(e);
    engine.frame(1.0f / 60);
    e.type = SDL_MOUSEBUTTONUP;
    input.handleEvent(e);
    engine.frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
