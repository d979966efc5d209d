/*
 * Builds TweenRequest values that describe an animation without touching the object; Tweens::start
 * takes a request and carries it out. The To and From helpers of a property differ just in the
 * `from` flag, which decides whether the given values end the run or begin it. The loop functions
 * convert between Loop values and their names through one shared list.
 */
#include <algorithm>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {

namespace {

TweenRequest request(Object& target, TweenProperty property, TweenAxes axes, bool from) {
    TweenRequest r;
    r.target = &target;
    r.property = property;
    r.axes = axes;
    r.from = from;
    return r;
}

TweenRequest fade(Object& target, float alpha, bool from) {
    TweenRequest r = request(target, TweenProperty::Alpha, {}, from);
    r.alpha = alpha;
    return r;
}

}  // namespace

TweenRequest moveTo(Object& target, TweenAxes to) {
    return request(target, TweenProperty::Position, to, false);
}
TweenRequest moveFrom(Object& target, TweenAxes from) {
    return request(target, TweenProperty::Position, from, true);
}
TweenRequest moveLocalTo(Object& target, TweenAxes to) {
    return moveTo(target, to).inLocalSpace();
}
TweenRequest moveLocalFrom(Object& target, TweenAxes from) {
    return moveFrom(target, from).inLocalSpace();
}
TweenRequest scaleTo(Object& target, TweenAxes to) {
    return request(target, TweenProperty::Scale, to, false);
}
TweenRequest scaleFrom(Object& target, TweenAxes from) {
    return request(target, TweenProperty::Scale, from, true);
}
TweenRequest rotateTo(Object& target, TweenAxes to) {
    return request(target, TweenProperty::Rotation, to, false);
}
TweenRequest rotateFrom(Object& target, TweenAxes from) {
    return request(target, TweenProperty::Rotation, from, true);
}
TweenRequest fadeTo(Object& target, float alpha) {
    return fade(target, alpha, false);
}
TweenRequest fadeFrom(Object& target, float alpha) {
    return fade(target, alpha, true);
}

// The numbers go to `updateOperation` as a message argument, not to a property of the owner. Since
// both ends are given here, no axes are named and nothing is read from the owner.
TweenRequest valueTo(Object& owner, float start, float end, std::string updateOperation) {
    TweenRequest r = request(owner, TweenProperty::Value, {}, false);
    r.valueStart = start;
    r.valueEnd = end;
    r.updateOperation = std::move(updateOperation);
    return r;
}

// Position in the list is the numeric Loop value, so entries must keep the enum's order:
// "pingPong" at index 2 parses to the Loop whose value is 2.
const std::vector<std::string>& loopNames() {
    static const std::vector<std::string> names = {"none", "loop", "pingPong"};
    return names;
}

// The view points into the static list, so it outlives the call. A value beyond the list makes
// at() throw.
std::string_view loopName(Loop type) {
    return loopNames().at(static_cast<std::size_t>(type));
}

// Matching is exact, so "PingPong" gives nullopt.
std::optional<Loop> parseLoop(std::string_view name) {
    const auto& names = loopNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    return static_cast<Loop>(it - names.begin());
}

}  // namespace engine
