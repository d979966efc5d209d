/*
 * Samples the touches once per call and accumulates them into the bike's throttle and lean. Each
 * touch is cast as a ray through the controls camera, and the name of the object it hits selects
 * the input to change. The results stay on the bike between calls, so values build up over steps,
 * and sampledTouches and sampledStep describe the latest call only.
 */
#include "bike/control_sampling.h"

#include <algorithm>

#include "bike/rbike.h"
#include "engine/input/input.h"

namespace game {

namespace {

constexpr float kInputStep = 0.1f;
const engine::Vec3 kGasPosture{200, 400, 0};  // newtons on the rider's hips while gas is touched

}  // namespace

void sampleControls(RBike& bike) {
    // Cleared before the early returns, so a step without usable touches leaves an empty list and
    // not the previous step's.
    bike.sampledTouches.clear();
    bike.sampledStep = bike.engine().time().fixedStepCount();
    const engine::Input* input = bike.engine().find<engine::Input>();
    if (!input || input->touchCount() == 0) {
        bike._vertical = 0;
        bike._horizontal = 0;
        bike.onPress = false;
        return;
    }
    engine::Physics3D* physics = bike.engine().find<engine::Physics3D>();
    // Unlike the case without touches, this leaves throttle and lean as they were.
    if (!physics || !bike.UICamera) return;
    // Only what the controls camera shows can be touched through it.
    const int layers = bike.UICamera->cullingMask;
    for (const engine::Touch& touch : input->touches()) {
        const std::optional<engine::RaycastHit3D> result = physics->raycast(
            bike.UICamera->screenPointToRay(touch.position), engine::Physics3D::kUnlimited, layers);
        const bool lifting =
            touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        // Recorded before the miss check, so a touch that hits no control is listed too, with an
        // empty name.
        bike.sampledTouches.push_back(
            {touch.fingerId, lifting, result ? result->collider->object().name() : ""});
        if (!result) continue;
        // With several touches the last one that hit something stays here.
        bike.hit = *result;
        const std::string& name = result->collider->object().name();
        if (name == "ForwardInput") {
            // Steps add up per touch: two fingers on this control raise the throttle by 0.2 in one
            // call, and gas together with BackwardInput cancels out unless a limit cuts one of
            // them. While some touch remains, an input that is no longer hit keeps its value.
            bike._vertical = std::min(bike._vertical + kInputStep, 1.0f);
            if (bike.Hipp)
                if (auto* hips = bike.Hipp->getComponent<engine::Rigidbody3D>()) hips->addForce(kGasPosture);
        }
        if (name == "BackwardInput") {
            bike._vertical -= kInputStep;
            if (bike._vertical < -1) bike._vertical = -1;
        }
        if (name == "LeftLean") {
            bike._horizontal -= kInputStep;
            if (bike._horizontal < -1) bike._horizontal = -1;
        }
        if (name == "RightLean") {
            bike._horizontal += kInputStep;
            if (bike._horizontal > 1) bike._horizontal = 1;
        }
        if (name == "LeanJoyStick") {
            if (bike._horizontal > 1) bike._horizontal = 1;
            bike.onPress = true;
            bike.initXpos = input->pointer().position.x;
        }
    }
}

}  // namespace game
