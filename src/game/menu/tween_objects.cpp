/*
 * Runs a screen's entrance once, as three staggered series of tweens that playEntrance() queues in
 * a single pass. `_delay` is the running clock: it counts on from the scene's value for the
 * growing objects, then is set to a fixed start for each of the other two groups. A fill tween
 * does not reach its image directly; it is given this object and the name of a changeMotionBlur
 * operation, which passes each value on to setFill().
 */
#include "menu/tween_objects.h"

#include <string>

#include "engine/tween/tween.h"

namespace {

// Delays of the three groups: growing objects 0.4 s apart from the scene's `_delay`, filling
// images 1 s apart from 0.4 s, sliding objects 1 s apart from 4.5 s.
constexpr float kGrowStep = 0.4f;
constexpr float kGrowTime = 0.5f;
constexpr float kFillStart = 0.4f;
constexpr float kFillStep = 1;
constexpr float kFillTime = 1;
constexpr float kSlideStart = 4.5f;
constexpr float kSlideStep = 1;
constexpr float kSlideTime = 1;
constexpr float kSlideFromX = -500;

}  // namespace

// These names must equal "changeMotionBlur" plus the index, as playEntrance() builds them. Raising
// `kMaxValueObjs` therefore also needs a new receiver registered here.
TweenObjects::TweenObjects() {
    operation("changeMotionBlur0", &TweenObjects::changeMotionBlur0);
    operation("changeMotionBlur1", &TweenObjects::changeMotionBlur1);
    operation("changeMotionBlur2", &TweenObjects::changeMotionBlur2);
    operation("changeMotionBlur3", &TweenObjects::changeMotionBlur3);
    operation("changeMotionBlur4", &TweenObjects::changeMotionBlur4);
}

void TweenObjects::changeMotionBlur0(float newValue) {
    setFill(0, newValue);
}
void TweenObjects::changeMotionBlur1(float newValue) {
    setFill(1, newValue);
}
void TweenObjects::changeMotionBlur2(float newValue) {
    setFill(2, newValue);
}
void TweenObjects::changeMotionBlur3(float newValue) {
    setFill(3, newValue);
}
void TweenObjects::changeMotionBlur4(float newValue) {
    setFill(4, newValue);
}

void TweenObjects::setFill(std::size_t index, float amount) {
    // An empty slot in `valueObjs` still gets its tween, and the updates are dropped here.
    if (index < valueObjs.size() && valueObjs[index]) valueObjs[index]->fillAmount = amount;
}

void TweenObjects::onEnable() {
    if (entered_) return;
    // Set before the entrance runs, so a missing tween subsystem uses up the single attempt as
    // well.
    entered_ = true;
    playEntrance();
}

void TweenObjects::playEntrance() {
    engine::Tweens* tweens = engine().find<engine::Tweens>();
    if (!tweens) {
        engine::log::error("TweenObjects: no tween subsystem; the entrance of " + object().path() +
                           " is skipped");
        return;
    }
    // A missing entry keeps its slot in the schedule, so the others start when the scene expects.
    for (const engine::Ref<engine::Object>& item : scalObjs) {
        if (item)
            tweens->start(engine::scaleFrom(*item, engine::TweenAxes::all({0, 0, 0}))
                              .withTime(kGrowTime)
                              .withDelay(_delay));
        // With `_delay` at 0.5, three objects start at 0.5, 0.9 and 1.3 s.
        _delay += kGrowStep;
    }

    // The fills do not wait for the growing objects: five images start at 0.4, 1.4, 2.4, 3.4 and
    // 4.4 s.
    _delay = kFillStart;
    if (valueObjs.size() > kMaxValueObjs)
        engine::log::error("TweenObjects: " + object().path() + " fills only its first 5 valueObjs");
    for (std::size_t i = 0; i < valueObjs.size() && i < kMaxValueObjs; ++i) {
        tweens->start(engine::valueTo(object(), 0, 1, "changeMotionBlur" + std::to_string(i))
                          .withTime(kFillTime)
                          .withDelay(_delay));
        _delay += kFillStep;
    }

    // A fifth fill runs from 4.4 to 5.4 s, so the first slide, at 4.5 s, overlaps it.
    _delay = kSlideStart;
    for (const engine::Ref<engine::Object>& item : DownObjs) {
        if (item)
            tweens->start(engine::moveFrom(*item, {.x = kSlideFromX}).withTime(kSlideTime).withDelay(_delay));
        _delay += kSlideStep;
    }
}
