// Game controllers drive the ride and press the pages' buttons as keys do, tested with SDL's
// virtual joystick; a pad plugged out lets go of everything it held.

#include <gtest/gtest.h>

#include <SDL.h>

#include "bike/rbike.h"
#include "core/stored_keys.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine_setup.h"
#include "game_world.h"
#include "level/level_handler.h"
#include "virtual_pad.h"

namespace {

// Each test starts with a new world already riding level 4, works a virtual pad, and reads the
// outcome from the bike and the scene. What is checked is therefore the whole path from SDL's
// event to the ride.
class Gamepad : public ::testing::Test {
protected:
    Gamepad() {
        // SDL drops joystick events while the application has no focus unless this hint is on, and
        // the pad's presses would then never reach the loop in frame().
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        world.engine().find<engine::Store>()->setInt(game::keys::leveldata, 4);
        world.engine().loadSceneNow(game::scenes::IngameScene);
        mapPlayerControls(input());
        world.run(2);
    }
    engine::Input& input() { return *world.engine().find<engine::Input>(); }
    /// Hands SDL's pending events to the input, then runs a frame.
    void frame() {
        // The queue is emptied before the world steps, so a change made to the pad before this
        // call counts in the frame that follows. The Y test depends on that.
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) input().handleEvent(event);
        world.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // -99 lies outside the -1 to 1 the tests expect, so a missing bike fails the comparison
    // instead of reading as 0, a control let go.
    float throttle() { return RBike::obj ? RBike::obj->_vertical : -99; }
    float lean() { return RBike::obj ? RBike::obj->_horizontal : -99; }
    bool paused() { return world.engine().activeScene().findPath("Canvas/PausePage")->activeSelf(); }

    fixtures::GameWorld world;
};

TEST_F(Gamepad, TriggersButtonsStickAndDPadHoldTheRideButtons) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    // SDL announces a new pad with an event, so a frame has to pass before gamepadCount() can show
    // it.
    frame();
    ASSERT_EQ(input().gamepadCount(), 1);
    const struct {
        const char* what;
        std::function<void(bool)> hold;
        bool throttle;  // else the lean
        float expected;
    } cases[] = {
        {"right trigger",
         [&](bool d) {
             // A trigger rests at the axis's minimum, while a stick rests at 0. SDL scales a
             // trigger's whole raw range to 0 and up, so letting go with 0 would leave it half
             // pulled.
             pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, d ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
         },
         true, 1},
        {"left trigger",
         [&](bool d) {
             pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, d ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
         },
         true, -1},
        {"A", [&](bool d) { pad.button(SDL_CONTROLLER_BUTTON_A, d); }, true, 1},
        {"B", [&](bool d) { pad.button(SDL_CONTROLLER_BUTTON_B, d); }, true, -1},
        {"stick left", [&](bool d) { pad.axis(SDL_CONTROLLER_AXIS_LEFTX, d ? SDL_JOYSTICK_AXIS_MIN : 0); },
         false, -1},
        {"stick right", [&](bool d) { pad.axis(SDL_CONTROLLER_AXIS_LEFTX, d ? SDL_JOYSTICK_AXIS_MAX : 0); },
         false, 1},
        {"d-pad left", [&](bool d) { pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, d); }, false, -1},
        {"d-pad right", [&](bool d) { pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, d); }, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each from a fresh start, so no earlier case has crashed the bike.
        world.engine().loadSceneNow(game::scenes::IngameScene);
        frames(120);
        c.hold(true);
        frames(30);
        EXPECT_FLOAT_EQ(c.throttle ? throttle() : lean(), c.expected);
        c.hold(false);
        frames(3);
        // Both axes are checked whichever one the case held, so a touch left on the other control
        // shows too.
        EXPECT_EQ(throttle(), 0) << "no touch is left once the pad lets go";
        EXPECT_EQ(lean(), 0);
    }
}

TEST_F(Gamepad, StartPausesAndResumesAndYRestarts) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    frame();
    // Press and release go in separate frames; sent together, they would be drained from the queue
    // in the same frame.
    auto press = [&](SDL_GameControllerButton b) {
        pad.button(b, true);
        frame();
        pad.button(b, false);
        frame();
    };
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(paused());
    EXPECT_EQ(world.engine().time().timeScale(), 0);
    // Frames still run at time scale 0, so the second Start is handled although game time stands
    // still.
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(paused());
    engine::Ref<LevelHandler> before = LevelHandler::mee;
    // This does not use press(), which runs a second frame and could not show that the restart
    // came in the first.
    pad.button(SDL_CONTROLLER_BUTTON_Y, true);
    frame();
    EXPECT_FALSE(before) << "Y restarts in the frame it is pressed";
}

TEST_F(Gamepad, PluggedOutWhileHoldingLetsGoAndPluggedInAgainDrives) {
    // Held by pointer so the test can unplug it: reset() destroys the pad while its trigger is
    // still at the maximum, with no release sent first.
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->attached()) << SDL_GetError();
    frame();
    pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    frames(30);
    ASSERT_FLOAT_EQ(throttle(), 1);
    pad.reset();
    frames(3);
    EXPECT_EQ(input().gamepadCount(), 0);
    EXPECT_EQ(throttle(), 0) << "the unplugged pad's trigger no longer holds the gas";
    pad = std::make_unique<VirtualPad>();
    frame();
    EXPECT_EQ(input().gamepadCount(), 1);
    // The gas comes from A this time, not from the trigger that the first pad was holding when it
    // went.
    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    frames(30);
    EXPECT_FLOAT_EQ(throttle(), 1);
}

}  // namespace
