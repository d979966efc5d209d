#pragma once
// Tweens: requests that animate one property of one scene object over time (position, scale,
// rotation, alpha) or run a plain value into an update operation, eased, delayed and looped.
//
//   auto& tweens = *engine.find<engine::Tweens>();
//   tweens.start(engine::rotateTo(pedal, {.x = 56}).withTime(0.5f));
//   tweens.start(engine::moveFrom(button, {.x = -800}).inLocalSpace().withEase(engine::Ease::OutCubic));
//   tweens.start(engine::valueTo(loader, 0, 100, "changeMotionBlur").withTime(5));

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class Object;

/// What a tween drives.
enum class TweenProperty : int {
    Position,  ///< world position, or the local one in local space
    Scale,     ///< local scale (in either space: a world scale cannot be set)
    Rotation,  ///< Euler angles in degrees, world or local
    Alpha,     ///< every HasAlpha component on the object and its descendants
    Value,     ///< nothing on the object: a number handed to the update operation
};

/// What a tween does when its time is up. Written in scene files by the names of loopNames().
enum class Loop : int {
    None,      ///< ends on its end value and calls the completion operation
    Restart,   ///< jumps back to the start and runs again, for ever
    PingPong,  ///< runs back to the start along the same curve, then forward again, for ever
};

/// Per-axis values of a position, scale or rotation tween. An axis left empty keeps whatever
/// value the object has; it is never written.
struct TweenAxes {
    std::optional<float> x, y, z;

    /// All three axes.
    static TweenAxes all(Vec3 v) { return {v.x, v.y, v.z}; }
};

/// One tween. Every setting has the default a request gets when it does not name it: 1 s,
/// no delay, ease-out-expo, no loop, world space, game time.
struct TweenRequest {
    Ref<Object> target;  ///< the object animated (value tweens: the object they belong to)
    TweenProperty property = TweenProperty::Position;
    /// Position, scale, rotation: the end values per axis, or with `from` the start values
    /// (the tween then ends on the values the object has when the request is made).
    TweenAxes axes;
    float alpha = 1;                     ///< Alpha: the end alpha, or with `from` the start alpha (0 to 1)
    float valueStart = 0, valueEnd = 1;  ///< Value: the number runs from valueStart to valueEnd
    /// The named values are where the tween starts: the object jumps to them when the request is
    /// made, even before the delay, and comes back to where it was.
    bool from = false;
    float time = 1;   ///< seconds for one pass; 0 or less jumps to the end at once
    float delay = 0;  ///< seconds before the tween starts
    Ease ease = Ease::OutExpo;
    Loop loop = Loop::None;
    bool local = false;             ///< position and rotation relative to the parent
    std::string updateOperation;    ///< called by name every frame the tween runs
    std::string completeOperation;  ///< called by name once a tween without a loop has ended
    /// Receives the operations; empty means the target.
    Ref<Object> callbackTarget;
    /// Runs on real (unscaled) time, so it carries on while the game is paused.
    bool ignoreTimeScale = false;

    TweenRequest& withTime(float seconds) {
        time = seconds;
        return *this;
    }
    TweenRequest& withDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    TweenRequest& withEase(Ease curve) {
        ease = curve;
        return *this;
    }
    TweenRequest& withLoop(Loop type) {
        loop = type;
        return *this;
    }
    TweenRequest& inLocalSpace(bool inLocal = true) {
        local = inLocal;
        return *this;
    }
    TweenRequest& callingOnUpdate(std::string operation) {
        updateOperation = std::move(operation);
        return *this;
    }
    TweenRequest& callingOnComplete(std::string operation) {
        completeOperation = std::move(operation);
        return *this;
    }
    TweenRequest& withCallbackTarget(Object& receiver) {
        callbackTarget = &receiver;
        return *this;
    }
    TweenRequest& ignoringTimeScale(bool ignore = true) {
        ignoreTimeScale = ignore;
        return *this;
    }
};

/// Requests with the property and direction filled in; chain the setters for the rest.
TweenRequest moveTo(Object& target, TweenAxes to);
TweenRequest moveFrom(Object& target, TweenAxes from);
/// Local position (the same as moveTo(...).inLocalSpace()).
TweenRequest moveLocalTo(Object& target, TweenAxes to);
TweenRequest moveLocalFrom(Object& target, TweenAxes from);
TweenRequest scaleTo(Object& target, TweenAxes to);
TweenRequest scaleFrom(Object& target, TweenAxes from);
/// Euler angles in degrees.
TweenRequest rotateTo(Object& target, TweenAxes to);
TweenRequest rotateFrom(Object& target, TweenAxes from);
TweenRequest fadeTo(Object& target, float alpha);
TweenRequest fadeFrom(Object& target, float alpha);
/// A number from `start` to `end`, handed as a float to `updateOperation` on `owner` every frame.
TweenRequest valueTo(Object& owner, float start, float end, std::string updateOperation);

/// The standard name of a loop type ("none", "loop", "pingPong").
std::string_view loopName(Loop type);
/// The loop type of a standard name, or nothing for an unknown name.
std::optional<Loop> parseLoop(std::string_view name);
/// Every standard name, indexed by the loop type's value (for enum fields of scene files).
const std::vector<std::string>& loopNames();

/// Names one tween for stop(); 0 is never a tween.
using TweenId = std::uint64_t;

/// The subsystem that runs tweens, in the frame after update and the delayed calls and before
/// lateUpdate. Add it once: `engine.emplace<Tweens>()`.
///
/// - A tween advances only while its object is active in the hierarchy; it waits, and resumes
///   where it was, while the object is inactive. A tween whose object is destroyed ends quietly.
/// - A tween counts from the moment of its request: one requested during a frame shows its start
///   in that frame. While its clock stands still (paused game time) it changes and reports nothing.
/// - When a tween starts (its delay over) it ends every older tween of the same property on the
///   same object, which would otherwise fight it every frame; a value tween ends only older value
///   tweens on the same object with the same update operation. Taking over at the start, not at
///   the request, lets a delayed tween queue behind one that is still running. A position tween
///   takes over from an older one whatever axes each names.
/// - A "to" tween reads its start values when it starts; a "from" tween reads its end values
///   when requested.
/// - Rotations turn each named axis the short way round (the end angle is taken within 180° of
///   the start), since angles read from a transform are always in [0, 360).
/// - Update and completion operations are named operations sent as messages: value tweens pass
///   the current value as a float, others pass nothing. An unknown name is a logged error.
///   Stopped or replaced tweens call nothing more.
class Tweens : public Subsystem {
public:
    Tweens();
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// Starts a tween and returns its id, or 0 (logged) when the request has no target.
    TweenId start(TweenRequest request);
    /// Ends a tween where it is, calling nothing. Unknown or ended ids are ignored.
    void stop(TweenId id);
    /// Ends every tween of the object (not of its children).
    void stopAll(const Object& object);
    /// True while the object has a tween running or waiting for its delay.
    bool isTweening(const Object& object) const;
    bool isRunning(TweenId id) const;
    /// Tweens running or waiting.
    std::size_t count() const;

    void animate() override;

private:
    struct Tween;

    Tween* findLive(TweenId id);
    const Tween* findLive(TweenId id) const;
    static bool sameProperty(const Tween& a, const Tween& b);
    void replaceOlder(const Tween& tween);
    void notify(std::size_t index, float value, bool completed);

    std::vector<Tween> tweens_;  // in request order, so ids ascend
    TweenId nextId_ = 1;
};

}  // namespace engine
