/*
 * Feeds hand-made SDL events to an Input and compares the touches and the pointer it shows once
 * the engine has run a frame. Events go in first and the frame follows, so everything passed for
 * one frame counts as having happened since the last. State carries over from frame to frame, so
 * each expectation depends on the ones before it. The table test builds a new Engine for each
 * case, while the other tests run on the fixture's.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "input_test_support.h"

namespace engine {
namespace {

using namespace engine::testing;

constexpr float kFrame = 1.0f / 60;

class TouchesTest : public ::testing::Test {
protected:
    // Only the screen size is set here. Until a test sets a window size, mouse units equal pixels
    // and just y is flipped: a press at 100,50 shows at 100,550.
    TouchesTest() : input(engine.emplace<Input>(engine)) { input.setScreenSize(800, 600); }

    // With no events this still runs a frame, which is what turns Began into Stationary and drops
    // a touch that has Ended.
    void frame(const std::vector<SDL_Event>& events = {}) {
        for (const SDL_Event& e : events) input.handleEvent(e);
        engine.frame(kFrame);
    }

    // Must stay above `input`: members are built in declaration order, and `input` refers to an
    // object this engine creates.
    Engine engine;
    Input& input;
};

// What arrives before one frame and what must be visible after it; an empty string means no
// touches at all.
struct Frame {
    std::vector<SDL_Event> events;
    std::string touches;  // as describe() writes them
};
struct Case {
    std::string name;
    std::vector<Frame> frames;
};

// Each expected touch starts with its id: fingers get the lowest free number from 0, whatever SDL
// calls them, and the mouse is -1. The part after d= is the movement since the previous frame, so
// 400,300 to 600,450 gives d=200,150. The list is in order of pressing, not of id, which is why a
// reused 0 can stand after 1.
TEST_F(TouchesTest, EventSequencesGiveTouchesAndPhases) {
    // Screen 800 x 600: finger x 0.5 is 400 px, finger y 0.25 (from the top) is 450 px up.
    const std::vector<Case> cases = {
        {"a finger lives through every phase",
         {{{fingerDown(7, 0.5f, 0.5f)}, "0 Began 400,300"},
          {{}, "0 Stationary 400,300"},
          {{fingerMove(7, 0.75f, 0.25f)}, "0 Moved 600,450 d=200,150"},
          {{}, "0 Stationary 600,450"},
          {{fingerUp(7, 0.75f, 0.25f)}, "0 Ended 600,450"},
          {{}, ""}}},
        {"a tap between two frames still begins, then ends",
         {{{fingerDown(7, 0.5f, 0.5f), fingerMove(7, 0.25f, 0.5f), fingerUp(7, 0.25f, 0.5f)},
           "0 Began 200,300"},
          {{}, "0 Ended 200,300"},
          {{}, ""}}},
        {"a lift and a new press in one frame are two contacts",
         {{{fingerDown(7, 0.5f, 0.5f)}, "0 Began 400,300"},
          {{fingerUp(7, 0.5f, 0.5f), fingerDown(7, 0.25f, 0.5f)}, "0 Ended 400,300; 1 Began 200,300"},
          {{}, "1 Stationary 200,300"}}},
        {"fingers keep their order; an id is free again once its Ended frame is over",
         {{{fingerDown(7, 0.5f, 0.5f), fingerDown(9, 0.25f, 0.5f)}, "0 Began 400,300; 1 Began 200,300"},
          {{fingerUp(7, 0.5f, 0.5f)}, "0 Ended 400,300; 1 Stationary 200,300"},
          {{}, "1 Stationary 200,300"},
          {{fingerDown(11, 0.75f, 0.5f), fingerMove(9, 0.25f, 0.75f)},
           "1 Moved 200,150 d=0,-150; 0 Began 600,300"}}},
        {"the mouse is one touch while its left button is down",
         {{{mouseMove(10, 20)}, ""},
          {{mouseDown(100, 50)}, "-1 Began 100,550"},
          {{mouseMove(110, 60), mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)},
           "-1 Moved 110,540 d=10,-10"},
          {{mouseUp(110, 60)}, "-1 Ended 110,540"},
          {{mouseMove(0, 0), mouseUp(0, 0)}, ""}}},
        {"SDL's mouse made from fingers and fingers made from the mouse are not counted twice",
         {{{mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
            finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
           ""}}},
        {"losing focus cancels fingers and the mouse; their late ups are ignored",
         {{{fingerDown(7, 0.5f, 0.5f), mouseDown(100, 50)}, "0 Began 400,300; -1 Began 100,550"},
          {{focusLost()}, "0 Canceled 400,300; -1 Canceled 100,550"},
          {{fingerUp(7, 0.5f, 0.5f), mouseUp(100, 50)}, ""}}},
        {"the same finger id on two devices is two touches",
         {{{finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, 1), finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f, 2)},
           "0 Began 400,300; 1 Began 200,300"},
          {{finger(SDL_FINGERUP, 7, 0.25f, 0.5f, 2)}, "0 Stationary 400,300; 1 Ended 200,300"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so no held finger or taken id leaks into the next one.
        Engine fresh;
        Input& in = fresh.emplace<Input>(fresh);
        in.setScreenSize(800, 600);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            for (const SDL_Event& e : c.frames[i].events) in.handleEvent(e);
            fresh.frame(kFrame);
            EXPECT_EQ(describe(in.touches()), c.frames[i].touches) << "frame " << i + 1;
            // The count includes touches in their Ended or Canceled frame, just as the list does.
            EXPECT_EQ(in.touchCount(), static_cast<int>(in.touches().size()));
        }
    }
}

TEST_F(TouchesTest, ScreenAndWindowSizesMapFingersAndMouse) {
    // Mouse events come in window units: a window of half the pixels doubles them.
    input.setWindowSize(400, 300);
    // Scaled by two, then flipped: x is 100 * 2 = 200 and y is 600 - 50 * 2 = 500.
    frame({mouseDown(100, 50)});
    EXPECT_EQ(describe(input.touches()), "-1 Began 200,500");
    frame({mouseUp(100, 50)});

    // A move to another display names the display, not a size: with no SDL window to measure,
    // the sizes stay.
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
    // Read as a width, this 1 would shrink the screen to a single pixel across and spoil the press
    // below.
    moved.window.data1 = 1;
    frame({moved, mouseDown(100, 50)});
    EXPECT_EQ(describe(input.touches()), "-1 Began 200,500");
    frame({mouseUp(100, 50)});

    // A resize with no SDL window behind it (as here) takes the event's size for both.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 1024;
    resized.window.data2 = 768;
    // The resize comes first in the list, so both presses are mapped with the new size: the finger
    // to 0.5 * 1024 = 512 and 768 - 0.25 * 768 = 576, the mouse to 100 and 768 - 50 = 718.
    frame({resized, fingerDown(1, 0.5f, 0.25f), mouseDown(100, 50)});
    EXPECT_EQ(describe(input.touches()), "0 Began 512,576; -1 Began 100,718");
}

TEST_F(TouchesTest, PointerEdgesLastOneFrame) {
    struct Expect {
        bool held, wentDown, wentUp;
        Vec2 position;
    };
    // The caller's line goes into the trace because a failure in here would otherwise point at the
    // same lines for every call.
    auto check = [&](Expect e, int line) {
        SCOPED_TRACE("line " + std::to_string(line));
        EXPECT_EQ(input.pointer().held, e.held);
        EXPECT_EQ(input.pointer().wentDown, e.wentDown);
        EXPECT_EQ(input.pointer().wentUp, e.wentUp);
        EXPECT_EQ(input.pointer().position, e.position);
    };

    frame({mouseMove(100, 50)});
    check({false, false, false, {100, 550}}, __LINE__);  // hovering moves the pointer
    frame({mouseDown(100, 50)});
    check({true, true, false, {100, 550}}, __LINE__);
    frame({mouseMove(120, 50)});
    check({true, false, false, {120, 550}}, __LINE__);
    frame({mouseUp(120, 50)});
    check({false, false, true, {120, 550}}, __LINE__);
    frame();
    check({false, false, false, {120, 550}}, __LINE__);

    // A quick tap still gives a down frame and then an up frame.
    frame({fingerDown(1, 0.5f, 0.5f), fingerUp(1, 0.5f, 0.5f)});
    check({true, true, false, {400, 300}}, __LINE__);
    frame();
    check({false, false, true, {400, 300}}, __LINE__);

    // With two fingers the pointer stays down until both lift, and follows the first still down.
    frame({fingerDown(1, 0.5f, 0.5f)});
    frame({fingerDown(2, 0.25f, 0.5f)});
    // The second finger gives no new down edge and does not pull the pointer away from the first.
    check({true, false, false, {400, 300}}, __LINE__);
    frame({fingerUp(1, 0.5f, 0.5f)});
    // The pointer jumps from 400 to 200 with no edge, since one finger is still down.
    check({true, false, false, {200, 300}}, __LINE__);
    frame({fingerUp(2, 0.25f, 0.5f)});
    check({false, false, true, {200, 300}}, __LINE__);
}

TEST_F(TouchesTest, PointerHandlerHearsOnlyTheEdges) {
    std::vector<std::string> heard;
    input.setPointerHandler([&](const PointerState& p) {
        // A call with neither edge would be recorded as "up", so a handler run on the move or on
        // the idle frame would show as an extra entry.
        heard.push_back(std::string(p.wentDown ? "down " : "up ") +
                        std::to_string(static_cast<int>(p.position.x)));
    });
    frame({mouseDown(100, 50)});
    frame({mouseMove(150, 50)});
    frame({mouseUp(150, 50)});
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"down 100", "up 150"}));
}

}  // namespace
}  // namespace engine
