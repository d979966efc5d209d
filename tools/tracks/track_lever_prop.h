#pragma once

#include <string>

namespace game {

/// An interactive prop of a track, worked by a LeverObject: placed by distance along the ride like
/// the other props, with the fields of its kind (the others keep their defaults).
///
///   {"type": "lever", "at": 40, "part": 44, "length": 5, "from": 90, "to": 0, "time": 1, "delay": 0}
///       a plank standing at `part` that turns from `from` to `to` degrees (above the ride
///       direction) once anything enters the trigger at `at`
///   {"type": "falling", "at": 60, "width": 5}   a deck over a chasm, level with the ground where it
///       begins, that drops 0.6 s after the vehicle touches it
///   {"type": "hammer", "at": 70, "hammer": 76, "high": 4.5, "low": 0.4, "width": 1.2, "time": 1}
///       a crusher at `hammer` that starts moving between its heights once anything passes `at`
///   {"type": "loop", "at": 90, "radius": 3}      a loop whose bottom touches flat ground at `at`
///   {"type": "booster", "at": 100, "width": 3}    a pad that pushes a bike going at least 5 along
///   {"type": "switches", "at": 110, "second": 118, "gate": 125, "height": 4, "time": 1.5}
///       two floor switches that, both pressed, raise the gate; at most one pair per level
///   {"type": "lift", "at": 140, "width": 3, "rise": 3, "wait": false}
///       a platform that rises while the bike stands on it (`wait`: only after 2.5 s)
///   {"type": "cubes", "at": 150, "count": 3}      crates that burst with a crash when touched
struct LeverProp {
    enum class Kind { Lever, Falling, Hammer, Loop, Booster, Switches, Lift, Cubes };
    Kind kind = Kind::Lever;
    std::string place;    ///< where the file lists it ("props[3]"), for messages
    float at = 0;         ///< distance along the ride: the trigger, deck, loop bottom, pad, lift or crates
    float width = 0;      ///< Falling: deck; Hammer: head; Booster: pad; Lift: platform
    float part = 0;       ///< Lever: the turning part's pivot; Hammer: the crusher; Switches: second switch
    float gate = 0;       ///< Switches: the gate
    float length = 4;     ///< Lever: the plank
    float from = 90;      ///< Lever: starting angle above the ride direction, degrees
    float to = 0;         ///< Lever: end angle, degrees
    float high = 4.5f;    ///< Hammer: the head's lower face at rest, above the ground
    float low = 0.4f;     ///< Hammer: the head's lower face at the bottom of its stroke
    float radius = 3.5f;  ///< Loop
    float height = 4;     ///< Switches: the gate's height
    float rise = 3;       ///< Lift: how far it goes up
    float time = 1;       ///< seconds a movement takes
    float delay = 0;      ///< Lever: seconds before it turns
    bool wait = false;    ///< Lift: moves only after the bike has stood on it for 2.5 s
    int count = 0;        ///< Cubes: crates
};

}  // namespace game
