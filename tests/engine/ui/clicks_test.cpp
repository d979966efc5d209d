/*
 * Presses buttons and counts the callbacks that follow. One fixture hands contacts straight to the
 * Ui, so hit testing and press state show at once; the other feeds SDL events to Input and runs
 * engine frames, which is when those clicks arrive. Listeners hold references to the counters, so
 * a counter has to outlive the last press.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "sdl_events.h"

namespace engine {
namespace {

class Recorder : public Behaviour {
public:
    // Registers record() under the string that a button's clickOperations uses to find it.
    Recorder() { operation("Record", &Recorder::record); }
    void record(int value) { calls.push_back(value); }
    std::vector<int> calls;
};

/// A 1280 × 720 screen and canvas: canvas units are pixels.
class ClickTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the Ui needs the engine, and
    // makeCanvas() needs the scene, so this order has to stay.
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
        // The position is an offset from the canvas centre, so a centre of {400, 300} becomes
        // {-240, -60}.
        layout.setAnchoredPosition(centre - Vec2{640, 360});
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        b.addListener([&clicks] { ++clicks; });
        return b;
    }
    void tap(Vec2 at) { tap(at, at); }
    // Moves to the release point before letting go, as a dragged pointer would; with both points
    // equal the move changes nothing.
    void tap(Vec2 down, Vec2 up) {
        ui.handleContact({ContactEvent::Kind::Down, 0, down});
        ui.handleContact({ContactEvent::Kind::Move, 0, up});
        ui.handleContact({ContactEvent::Kind::Up, 0, up});
    }
};

// Lower covers x 300 to 500 and Upper 350 to 550, both y 250 to 350. So x 460 lies in both and x
// 320 in Lower alone.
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
    // The total is still 2 + 1 from the earlier taps, so the tap on empty canvas reached neither
    // button.
    EXPECT_EQ(below + above, 3);

    lower.object().setActive(false);
    tap({320, 300});
    EXPECT_EQ(below, 2) << "hidden buttons take no clicks";
}

TEST_F(ClickTest, DownAndUpMustBeOverTheSameButton) {
    int a = 0, b = 0;
    Button& left = addButton("A", {200, 200}, {100, 100}, a);
    addButton("B", {600, 200}, {100, 100}, b);

    // From A to B, from B to A, and from A to empty canvas: a release elsewhere clicks neither the
    // button it began on nor the one it ended on.
    tap({200, 200}, {600, 200});
    tap({600, 200}, {200, 200});
    tap({200, 200}, {1000, 700});
    EXPECT_EQ(a + b, 0);

    // Sent one event at a time so the state between them can be checked. The press stays with the
    // button it began on: leaving only suspends it, and coming back before the release still gives
    // the one click.
    ui.handleContact({ContactEvent::Kind::Down, 0, {200, 200}});
    EXPECT_TRUE(left.pressed());
    EXPECT_EQ(left.tint(), left.pressedColor);
    ui.handleContact({ContactEvent::Kind::Move, 0, {600, 200}});
    EXPECT_FALSE(left.pressed()) << "dragged off, no longer pressed";
    ui.handleContact({ContactEvent::Kind::Move, 0, {200, 200}});
    EXPECT_TRUE(left.pressed()) << "dragged back on";
    ui.handleContact({ContactEvent::Kind::Up, 0, {200, 200}});
    EXPECT_FALSE(left.pressed());
    EXPECT_EQ(a, 1);
}

TEST_F(ClickTest, APlainImageOnTopBlocksTheButtonBelow) {
    int clicks = 0;
    addButton("Play", {640, 360}, {200, 100}, clicks);
    Object& panel = scene.createObject("Panel", &canvas);
    RectLayout& layout = panel.addComponent<RectLayout>();
    // Anchors at opposite corners with a size of zero stretch the panel over the whole canvas, and
    // as the later sibling it lies above the button.
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    layout.size = {0, 0};
    Image& veil = panel.addComponent<Image>();
    tap({640, 360});
    EXPECT_EQ(clicks, 0);
    // The hit is the image itself, not nothing: that is what keeps the press from the button.
    EXPECT_EQ(ui.raycast({640, 360}), &veil);

    // The veil stays on top but no longer takes hits, so the same tap now goes through to the
    // button.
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
    // The three lists are matched by index: Record on the receiver with "42", then setActive on
    // the page with "false". The third entry has a null target and no argument; it has to be
    // logged and passed over without stopping the other listeners.
    button.clickTargets = {&receiver, &page, nullptr};
    button.clickOperations = {"Record", "setActive", "Record"};
    button.clickArguments = {"42", "false"};

    // Has to exist before the tap, or the message about the missing target would not be captured.
    log::Capture capture;
    tap({640, 360});
    EXPECT_EQ(recorder.calls, std::vector<int>{42});
    EXPECT_FALSE(page.activeSelf());
    EXPECT_EQ(clicks, 1) << "code listeners run too";
    EXPECT_TRUE(capture.contains("no target for click operation Record"));
}

// The whole path: SDL events go through the Input subsystem's contacts to the button.
class UiInput : public ::testing::Test {
protected:
    // The member initialisers below run before this body, so Input and the scene already exist
    // here, and Input is added to the engine ahead of Render and Ui.
    UiInput() {
        engine.emplace<Render>(Backend::Null, 1280, 720);
        input.setScreenSize(1280, 720);
        // A held on-screen button shows at the bottom left, away from the page button.
        input.setProjector([](const Object&) { return std::optional<Vec2>(Vec2{100, 100}); });
        engine.emplace<Ui>(engine);
        Object& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        Object& o = scene.createObject("Restart", &canvas);
        o.addComponent<RectLayout>().size = {200, 100};  // centred on the screen
        o.addComponent<Image>();
        o.addComponent<Button>().addListener([this] { ++clicks; });
        scene.createObject("ForwardInput");
        // Holding the up key now presses this object, at the point the projector returns: {100,
        // 100}, well outside the button's x 540 to 740.
        input.mapKey(SDLK_UP, "ForwardInput");
    }
    // Fills the button member of the SDL_Event union, so type must be a mouse button event. The
    // default position is the middle of the Restart button.
    void mouse(Uint32 type, int x = 640, int y = 360) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        input.handleEvent(e);
    }
    void key(Uint32 type) { input.handleEvent(fixtures::keyEvent(type, SDLK_UP)); }
    // SDL gives finger positions as fractions of the window: {0.5, 0.5} is pixel {640, 360}, on
    // the button, and {0.05, 0.9} is {64, 648}, off it.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        input.handleEvent(fixtures::fingerEvent(type, id, x, y));
    }
    void frame() { engine.frame(1.0f / 60); }

    Engine engine;
    Input& input = engine.emplace<Input>(engine);
    Scene& scene = engine.newScene("input");
    int clicks = 0;
};

TEST_F(UiInput, AClickActsInTheFrameItsUpArrives) {
    mouse(SDL_MOUSEBUTTONDOWN);
    frame();
    EXPECT_EQ(clicks, 0);
    mouse(SDL_MOUSEBUTTONUP);
    frame();
    EXPECT_EQ(clicks, 1);

    // Down and up between two frames: the click is in the first frame after them.
    mouse(SDL_MOUSEBUTTONDOWN);
    // Both events come before one frame, so looking only at the final button state would miss the
    // press.
    mouse(SDL_MOUSEBUTTONUP);
    frame();
    EXPECT_EQ(clicks, 2);
    // A frame without new events must not deliver the same click again.
    frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInput, AClickIsNotLostWhileAnotherContactHoldsAButton) {
    // A key holding an on-screen button is a contact of its own; the mouse still clicks.
    key(SDL_KEYDOWN);
    frame();
    // The key's contact stays down throughout, so each mouse click has to be followed separately
    // from it.
    for (int i = 0; i < 3; ++i) {
        mouse(SDL_MOUSEBUTTONDOWN);
        mouse(SDL_MOUSEBUTTONUP);
        frame();
    }
    EXPECT_EQ(clicks, 3) << "while the key is held";

    // In the frame the key comes up.
    key(SDL_KEYUP);
    mouse(SDL_MOUSEBUTTONDOWN);
    mouse(SDL_MOUSEBUTTONUP);
    frame();
    EXPECT_EQ(clicks, 4) << "in the frame the key is released";

    // A second finger taps while the first holds gas at the bottom left.
    finger(SDL_FINGERDOWN, 1, 0.05f, 0.9f);
    // This frame makes the first finger an established hold before the second one lands.
    frame();
    finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);
    frame();
    finger(SDL_FINGERUP, 2, 0.5f, 0.5f);
    frame();
    EXPECT_EQ(clicks, 5) << "a second finger";
    // Lifting the first finger adds nothing: the total stays at 3 clicks with the key held, 1 at
    // its release and 1 from the second finger.
    finger(SDL_FINGERUP, 1, 0.05f, 0.9f);
    frame();
    EXPECT_EQ(clicks, 5) << "the first finger never was on the button";
}

}  // namespace
}  // namespace engine
