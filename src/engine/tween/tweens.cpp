#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/alpha.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace engine {

struct Tweens::Tween {
    TweenId id = 0;
    TweenRequest request;
    Ref<Object> receiver;    // of the update and completion operations
    double clock = 0;        // seconds counted since the request, delay included
    double lastReading = 0;  // the engine clock it follows, when last counted
    bool started = false;
    bool finished = false;
    // Per axis; alpha and value tweens use x only. Unnamed axes hold start == end.
    Vec3 start;
    Vec3 end;
};

namespace {

std::vector<HasAlpha*> alphaTargets(const Object& object) {
    // Inactive children too: they show the faded alpha once they are switched on.
    return object.getComponentsInChildren<HasAlpha>(true);
}

Vec3 read(const TweenRequest& r, const Object& object) {
    const Transform& t = object.transform();
    switch (r.property) {
        case TweenProperty::Position:
            return r.local ? t.localPosition() : t.position();
        case TweenProperty::Scale:
            return t.localScale();
        case TweenProperty::Rotation:
            return r.local ? t.localEulerAngles() : t.eulerAngles();
        case TweenProperty::Alpha: {
            auto targets = alphaTargets(object);
            return {targets.empty() ? 1.0f : targets.front()->alpha(), 0, 0};
        }
        case TweenProperty::Value:
            return {r.valueStart, 0, 0};
    }
    return {};
}

// `current` with the axes that `axes` names taken from `v`.
Vec3 namedAxes(Vec3 current, const TweenAxes& axes, Vec3 v) {
    if (axes.x) current.x = v.x;
    if (axes.y) current.y = v.y;
    if (axes.z) current.z = v.z;
    return current;
}

Vec3 withAxes(Vec3 current, const TweenAxes& axes) {
    return namedAxes(current, axes, {axes.x.value_or(0), axes.y.value_or(0), axes.z.value_or(0)});
}

// The start and end values of a tween whose object currently reads `current`.
void plan(const TweenRequest& r, Vec3 current, Vec3& start, Vec3& end) {
    switch (r.property) {
        case TweenProperty::Alpha:
            start = r.from ? Vec3{r.alpha, 0, 0} : current;
            end = r.from ? current : Vec3{r.alpha, 0, 0};
            return;
        case TweenProperty::Value:
            start = {r.valueStart, 0, 0};
            end = {r.valueEnd, 0, 0};
            return;
        default:
            start = r.from ? withAxes(current, r.axes) : current;
            end = r.from ? current : withAxes(current, r.axes);
    }
    if (r.property == TweenProperty::Rotation) {
        // The short way round: the end angle within 180 degrees of the start.
        end.x = start.x + std::remainder(end.x - start.x, 360.0f);
        end.y = start.y + std::remainder(end.y - start.y, 360.0f);
        end.z = start.z + std::remainder(end.z - start.z, 360.0f);
    }
}

void write(const TweenRequest& r, Object& object, Vec3 v) {
    Transform& t = object.transform();
    switch (r.property) {
        case TweenProperty::Position:
            // Only the named axes, so whatever else moves the object keeps its say on the others.
            if (r.local)
                t.setLocalPosition(namedAxes(t.localPosition(), r.axes, v));
            else
                t.setPosition(namedAxes(t.position(), r.axes, v));
            return;
        case TweenProperty::Scale:
            t.setLocalScale(namedAxes(t.localScale(), r.axes, v));
            return;
        case TweenProperty::Rotation:
            // The whole triplet: Euler angles read back from a rotation need not match the ones
            // written, so the unnamed axes come from the start, not from the transform.
            if (r.local)
                t.setLocalEulerAngles(v);
            else
                t.setEulerAngles(v);
            return;
        case TweenProperty::Alpha:
            for (HasAlpha* a : alphaTargets(object)) a->setAlpha(v.x);
            return;
        case TweenProperty::Value:
            return;
    }
}

struct Progress {
    float share;  // of the way from start to end
    bool done;
};

Progress progress(const TweenRequest& r, double running) {
    if (r.time <= 0) return {1, r.loop == Loop::None};
    const double passes = running / r.time;
    if (r.loop == Loop::None) {
        if (passes >= 1) return {1, true};
        return {ease(r.ease, static_cast<float>(passes)), false};
    }
    const double whole = std::floor(passes);
    double u = passes - whole;
    if (r.loop == Loop::PingPong && std::fmod(whole, 2.0) == 1.0) u = 1 - u;
    return {ease(r.ease, static_cast<float>(u)), false};
}

double reading(const Time& time, bool unscaled) {
    return unscaled ? time.preciseUnscaledTime() : time.preciseTime();
}

}  // namespace

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

TweenId Tweens::start(TweenRequest request) {
    Object* object = request.target.get();
    if (!object) {
        log::error("Tween request without a target object");
        return 0;
    }
    Tween tween;
    tween.id = nextId_++;
    tween.receiver = request.callbackTarget ? request.callbackTarget : request.target;
    tween.lastReading = reading(object->engine().time(), request.ignoreTimeScale);
    tween.request = std::move(request);
    if (tween.request.from) {
        // The object shows the start values from the moment of the request, through the delay.
        plan(tween.request, read(tween.request, *object), tween.start, tween.end);
        write(tween.request, *object, tween.start);
    }
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

Tweens::Tween* Tweens::findLive(TweenId id) {
    return const_cast<Tween*>(std::as_const(*this).findLive(id));
}

const Tweens::Tween* Tweens::findLive(TweenId id) const {
    // Ids ascend in request order and removal keeps the order.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const Tween& t, TweenId wanted) { return t.id < wanted; });
    if (it == tweens_.end() || it->id != id || it->finished || !it->request.target) return nullptr;
    return &*it;
}

void Tweens::stop(TweenId id) {
    if (Tween* tween = findLive(id)) tween->finished = true;
}

void Tweens::stopAll(const Object& object) {
    for (Tween& t : tweens_)
        if (t.request.target == &object) t.finished = true;
}

bool Tweens::isTweening(const Object& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return !t.finished && t.request.target == &object; });
}

bool Tweens::isRunning(TweenId id) const {
    return findLive(id) != nullptr;
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.finished && t.request.target; }));
}

bool Tweens::sameProperty(const Tween& a, const Tween& b) {
    if (a.request.property != b.request.property || a.request.target != b.request.target) return false;
    // Value tweens write nothing on the object; they clash only when they feed the same operation.
    return a.request.property != TweenProperty::Value ||
           (a.request.updateOperation == b.request.updateOperation && a.receiver == b.receiver);
}

void Tweens::replaceOlder(const Tween& tween) {
    for (Tween& older : tweens_) {
        if (older.id >= tween.id) break;
        if (!older.finished && sameProperty(older, tween)) older.finished = true;
    }
}

void Tweens::animate() {
    // Tweens requested by the operations called below join in the next frame.
    const std::size_t listed = tweens_.size();
    for (std::size_t i = 0; i < listed; ++i) {
        Tween& tween = tweens_[i];
        if (tween.finished) continue;
        Object* object = tween.request.target.get();
        if (!object) {
            tween.finished = true;
            continue;
        }
        // Counting from the clock, not by frame times, starts a tween requested during this frame
        // at 0 and one requested between frames at this frame's time.
        const double now = reading(object->engine().time(), tween.request.ignoreTimeScale);
        const double passed = now - tween.lastReading;
        tween.lastReading = now;
        // Nothing changes, and no update is reported, while its clock stands still.
        if (!object->activeInHierarchy() || (passed == 0 && tween.started)) continue;
        tween.clock += passed;
        const double running = tween.clock - tween.request.delay;
        if (running < 0) continue;
        if (!tween.started) {
            tween.started = true;
            if (!tween.request.from)
                plan(tween.request, read(tween.request, *object), tween.start, tween.end);
            replaceOlder(tween);
        }
        const Progress p = progress(tween.request, running);
        // The end exactly, not the curve's last value: ease-out-expo never quite gets there.
        const Vec3 value = p.done ? tween.end : Vec3::lerp(tween.start, tween.end, p.share);
        write(tween.request, *object, value);
        tween.finished = p.done;
        notify(i, value.x, p.done);
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.finished; });
}

void Tweens::notify(std::size_t index, float value, bool completed) {
    // Copies: the operations may start tweens, which can move the list in memory.
    const Tween& tween = tweens_[index];
    const Ref<Object> receiver = tween.receiver;
    if (!receiver) return;
    const std::string update = tween.request.updateOperation;
    const std::string complete = completed ? tween.request.completeOperation : std::string();
    const OpArg arg = tween.request.property == TweenProperty::Value ? OpArg(value) : OpArg();
    if (!update.empty()) receiver->sendMessage(update, arg);
    if (!complete.empty() && receiver) receiver->sendMessage(complete);
}

}  // namespace engine
