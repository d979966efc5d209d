/*
 * Builds the SDL events that input tests feed in by hand and turns a frame's touches into one line
 * of text. The event helpers fill only the fields set here and return the event by value, without
 * queueing it. The text form lets a test compare ids, phases, positions and movement with a single
 * string.
 */
#pragma once
// SDL events built by hand (no SDL_Init needed) and a one-line picture of a frame's touches.

#include <SDL_events.h>
#include <SDL_mouse.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "sdl_events.h"

namespace engine::testing {

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the whole pixels of
// the mouse helpers below.
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    return fixtures::fingerEvent(type, id, x, y, device);
}
inline SDL_Event fingerDown(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERDOWN, id, x, y);
}
inline SDL_Event fingerMove(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERMOTION, id, x, y);
}
inline SDL_Event fingerUp(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERUP, id, x, y);
}

// The type must be a button down or up, since it tells the reader which member of the SDL union is
// valid.
inline SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
inline SDL_Event mouseDown(int x, int y) {
    return mouseButton(SDL_MOUSEBUTTONDOWN, x, y);
}
inline SDL_Event mouseUp(int x, int y) {
    return mouseButton(SDL_MOUSEBUTTONUP, x, y);
}
inline SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL reports focus changes as a window event with a subtype, so both fields are needed.
inline SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

inline const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn about a
    // phase left out above.
    return "?";
}

/// "id Phase x,y [d=dx,dy]" per touch, joined by "; " in the input's order.
inline std::string describe(const std::vector<Touch>& touches) {
    std::ostringstream out;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const Touch& t = touches[i];
        // No touches give an empty string, which tests compare with "".
        if (i) out << "; ";
        out << t.fingerId << ' ' << phaseName(t.phase) << ' ' << t.position.x << ',' << t.position.y;
        // A zero movement is left out, so a resting touch reads "1000 Stationary 120,80" and a
        // moved one "1000 Moved 140,80 d=20,0".
        if (!(t.deltaPosition == Vec2{})) out << " d=" << t.deltaPosition.x << ',' << t.deltaPosition.y;
    }
    return out.str();
}

}  // namespace engine::testing
