/*
 * Casts a ray through the pointer and picks the pedal by the name of the object it hits, "gas" or
 * "brake". Holding raises that pedal's value and tilts it; a release over it resets both.
 */
#include "controls/common_controls.h"

#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "engine/tween/tween.h"

namespace {

constexpr float kPedalStep = 0.05f;
constexpr float kPressedTilt = 56;  // degrees about x
constexpr float kTiltSeconds = 0.5f;

}  // namespace

CommonControls::CommonControls() = default;

void CommonControls::awake() {
    mee = this;
}

void CommonControls::update() {
    const engine::Input* input = engine().find<engine::Input>();
    engine::Physics3D* physics = engine().find<engine::Physics3D>();
    if (!input || !physics || !Mcam) return;
    const engine::PointerState& pointer = input->pointer();
    // The frame of the release has to get through too, because the reset below depends on it.
    if (!pointer.held && !pointer.wentUp) return;
    const std::optional<engine::RaycastHit3D> hit =
        physics->raycast(Mcam->screenPointToRay(pointer.position), kReach);
    if (!hit) return;
    const std::string& name = hit->collider->object().name();
    if (pointer.held) {
        // The limit is tested before the step is added, so rounding can carry the value slightly
        // past 1. Filling from 0 takes about 20 frames, however long they are.
        if (name == "gas" && gasVal < 1) {
            gasVal += kPedalStep;
            tilt(AcclObj, kPressedTilt);
        }
        if (name == "brake" && BrakeVal < 1) {
            BrakeVal += kPedalStep;
            tilt(BrakeObj, kPressedTilt);
        }
    }
    // Tested apart from held and after it, so the reset wins if both are set in one frame.
    if (pointer.wentUp) {
        if (name == "gas") {
            gasVal = 0;
            tilt(AcclObj, 0);
        }
        if (name == "brake") {
            BrakeVal = 0;
            tilt(BrakeObj, 0);
        }
    }
}

void CommonControls::tilt(const engine::Ref<engine::Object>& pedal, float degrees) const {
    engine::Tweens* tweens = engine().find<engine::Tweens>();
    if (!pedal || !tweens) return;
    engine::TweenAxes axes;
    axes.x = degrees;
    tweens->start(engine::rotateTo(*pedal, axes).withTime(kTiltSeconds));
}
