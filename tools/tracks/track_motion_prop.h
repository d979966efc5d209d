#pragma once

#include <string>

namespace game {

/// A prop of a track that swings, turns, pulses or switches its colliders, placed by distance
/// along the ride like the other props, with the fields of its kind (the others keep defaults).
///
///   {"type": "hangingbridge", "at": 80, "sag": 0.02}
///       a plank bridge hung across the gap that begins at `at`: the planks hang from hinges and
///       sag and swing under the bike; `sag` is how much longer the chain is than the gap (a share)
///   {"type": "rotator", "at": 60, "height": 3.2, "length": 5, "speed": 1, "delay": 0}
///       a bar turning about its middle, `height` above the ground at `at`, `speed` × 50 degrees a
///       second once `delay` seconds have passed (negative speeds turn clockwise)
///   {"type": "rotator", "at": 60, "look": "finish"}
///       a lamp on a post that keeps facing the finish (or "start")
///   {"type": "scaler", "at": 70, "x": 0.9, "y": 0.9, "time": 1, "delay": 0, "ease": "linear",
///    "loop": "pingPong"}
///       a sign that pulses between (x, y) times its size and its size
///   {"type": "scaler", "at": 70, "bob": true, "width": 3, "height": 0, "x": 0, "y": 1.5, "time": 2}
///       a platform, `height` above the ground (or the edge of the gap it hangs in), that moves
///       between (x, y) short of its place and its place; the bike rides it
///   {"type": "block", "at": 50, "width": 1.6, "height": 0.8}
///       a solid block on the ground; a crash on it switches it to its 3D colliders, so the rider
///       lands on it
struct MotionProp {
    enum class Kind { HangingBridge, Rotator, Scaler, Block };
    Kind kind = Kind::HangingBridge;
    std::string place;              ///< where the file lists it ("props[3]"), for messages
    float at = 0;                   ///< distance along the ride
    float sag = 0.02f;              ///< HangingBridge
    float height = 0;               ///< Rotator: of the hub; Scaler (bob): of the platform; Block
    float length = 5;               ///< Rotator: the bar
    float width = 1.6f;             ///< Scaler (bob): the platform; Block
    float speed = 1;                ///< Rotator
    float delay = 0;                ///< Rotator: before it turns; Scaler: before it starts
    std::string look;               ///< Rotator: "start" or "finish" to face, or empty
    float x = 0.9f;                 ///< Scaler
    float y = 0.9f;                 ///< Scaler
    float time = 1;                 ///< Scaler: seconds of one pass
    std::string ease = "linear";    ///< Scaler: a standard ease name
    std::string loop = "pingPong";  ///< Scaler: a standard loop name
    bool bob = false;               ///< Scaler: a moving platform rather than a pulsing sign
};

}  // namespace game
