#pragma once
// The values every input source ends as: touches and the primary pointer.

#include "engine/core/math.h"

namespace engine {

/// Where a touch is in its life. Began and Ended (or Canceled) each last exactly one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One contact with the screen, as seen in this frame.
struct Touch {
    /// Stable while the contact lasts; fingers take the lowest free id from 0, the mouse and held
    /// buttons have ids of their own (see Input).
    int fingerId = 0;
    /// Screen pixels, origin at the bottom-left corner, y up.
    Vec2 position;
    /// Pixels moved since the previous frame; zero in the frame the touch began.
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// A contact going down, moving or lifting, as it came in. Unlike touches, which change phase at
/// most once a frame, these keep every press and release, so a tap that went down and up between
/// two frames is seen in the first of them (Input::contactEvents).
struct ContactEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    /// The id of the touch it belongs to (see Touch::fingerId).
    int fingerId = 0;
    /// Screen pixels, bottom-left origin; none for Cancel.
    Vec2 position;
};

/// The primary pointer: held while any touch is down (the mouse is one of them).
struct PointerState {
    /// Screen pixels, bottom-left origin: the first touch down, else where the pointer was last.
    Vec2 position;
    bool held = false;
    /// True in the one frame the pointer went down or came up.
    bool wentDown = false;
    bool wentUp = false;
};

}  // namespace engine
