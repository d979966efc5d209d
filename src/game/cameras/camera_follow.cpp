/*
 * Drives the camera from the physics step, in an orbit and a chase that are switched by separate
 * public flags. The bike's finish code sets those flags through the shared instance mee, which
 * awake publishes. The chase eases from the present pose towards a wanted one and then refreshes
 * the speed label from vehicle. SetTargetIndex sets target and vehicle together, so the label
 * belongs to the object being chased.
 */
#include "cameras/camera_follow.h"

#include <cmath>
#include <string>

#include "cameras/wheel_vehicle.h"
#include "engine/tween/tween.h"

namespace {

constexpr float kOrbitRate = 50;  // the orbit's Euler step per second is Axis times this
constexpr engine::Vec3 kFinishLens{0, 0, 5.3f};
constexpr float kSwingSeconds = 2;

}  // namespace

namespace game {

std::string speedText(float kmh) {
    // The fraction is dropped, not rounded: 59.9 shows as 59.
    return "Speed:" + std::to_string(static_cast<int>(std::trunc(kmh))) + " Kph";
}

engine::Quat nlerp(engine::Quat from, engine::Quat to, float t) {
    const float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative avoids blending the long way round.
    if (dot < 0) to = {-to.x, -to.y, -to.z, -to.w};
    const engine::Quat mixed{engine::lerp(from.x, to.x, t), engine::lerp(from.y, to.y, t),
                             engine::lerp(from.z, to.z, t), engine::lerp(from.w, to.w, t)};
    return mixed.normalized();
}

}  // namespace game

CameraFollow::CameraFollow() {
    operation("SetTargetIndex", &CameraFollow::SetTargetIndex);
}

void CameraFollow::awake() {
    mee = this;
}

void CameraFollow::fixedUpdate() {
    const float dt = time().fixedDeltaTime();
    if (spinaround) orbit(dt);
    if (follow && target) chase(dt);
}

void CameraFollow::orbit(float dt) {
    if (!parenObj) return;
    engine::Object& pivot = *parenObj;
    // The setup runs once. The pivot moves to the target before the camera is hung on it, so the
    // orbit is centred where the target was at that moment.
    if (!Ronce) {
        Ronce = true;
        if (target) pivot.transform().setPosition(target->transform().position());
        object().setParent(&pivot, true);
        engine::Tweens* tweens = engine().find<engine::Tweens>();
        if (tweens && object().childCount() > 0)
            tweens->start(engine::moveLocalTo(object().child(0), engine::TweenAxes::all(kFinishLens))
                              .withTime(kSwingSeconds)
                              .withEase(engine::Ease::OutBack));
    }
    // With Axis (0, 1, 0) and a step of 0.02 s this turns the pivot by 1 about y.
    pivot.transform().rotate(Axis * (kOrbitRate * dt));
    if (target) transform().lookAt(target->transform().position());
}

void CameraFollow::chase(float dt) {
    engine::Transform& self = transform();
    const engine::Transform& aim = target->transform();
    const engine::Quat current = self.rotation();
    const engine::Vec3 aimPosition = aim.position();
    engine::Vec3 wanted = aimPosition + aim.transformDirection(offset);
    // lookAt serves only to work out the wanted rotation, seen from the position before the move;
    // setRotation below replaces it with the blend from current.
    self.lookAt(aimPosition);
    const engine::Quat wantedRotation = self.rotation();
    wanted.y = std::max(wanted.y, aimPosition.y);

    // A multiplier of 1 and a step of 0.02 s close 2% of the gap; the clamp stops large
    // multipliers from overshooting.
    engine::Vec3 position =
        engine::Vec3::lerp(self.position(), wanted, engine::clamp01(dt * lerpPositionMultiplier));
    position.y = std::max(position.y, kFloor);
    self.setPosition(position);
    self.setRotation(game::nlerp(current, wantedRotation, engine::clamp01(dt * lerpRotationMultiplier)));
    showSpeed();
}

void CameraFollow::showSpeed() {
    engine::Text* label = speedometer.get();
    if (!label) return;
    // Without a vehicle the label is emptied once, then left alone.
    if (const WheelVehicle* car = vehicle.get())
        label->text = game::speedText(car->speed);
    else if (!label->text.empty())
        label->text.clear();
}

void CameraFollow::SetTargetIndex(int i) {
    // Every candidate is braked first, the chosen one included; it gets control back at the end.
    for (const engine::Ref<engine::Object>& entry : targets) {
        if (!entry) continue;
        if (auto* car = entry->getComponent<WheelVehicle>()) {
            car->isPlayer = false;
            car->handbrake = true;
        }
    }
    if (targets.empty()) return;
    const int count = static_cast<int>(targets.size());
    // The double modulo keeps negative indices in range: -1 with 3 entries gives 2, the last one.
    // The empty check above prevents a division by zero.
    const engine::Ref<engine::Object>& chosen = targets[((i % count) + count) % count];
    target = chosen;
    vehicle = chosen ? chosen->getComponent<WheelVehicle>() : nullptr;
    if (WheelVehicle* car = vehicle.get()) {
        car->isPlayer = true;
        car->handbrake = false;
    }
}
