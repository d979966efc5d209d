#include "bike/ai_rider.h"

#include <algorithm>
#include <cmath>

#include "bike/rbike.h"
#include "cameras/move_camera.h"

namespace {

constexpr float kTurnGain = 4;       // degrees/s of turn per degree off the ground's slope
constexpr float kMaxTurnRate = 150;  // degrees/s

float signedDegrees(float degrees) {
    float d = engine::wrapDegrees(degrees);
    return d > 180 ? d - 360 : d;
}

}  // namespace

void AiRider::awake() {
    RBike::keepAwake(object());
}

void AiRider::fixedUpdate() {
    auto* body = object().getComponent<engine::Rigidbody2D>();
    const engine::Physics2D* physics = engine().find<engine::Physics2D>();
    if (!body || !physics) return;
    if (!placed_) {
        const RBike* bike = RBike::obj.get();
        if (!bike) return;
        const engine::Vec3 at = bike->transform().position();
        transform().setPosition({at.x + startOffset.x, at.y + startOffset.y, at.z});
        placed_ = true;
        return;
    }
    // The player's bike drives from the first touch of the throttle, countdown or not, and must
    // not catch the opponent still waiting on the line.
    if (!riding_) {
        const RBike* bike = RBike::obj.get();
        riding_ = !MoveCamera::mee || MoveCamera::Gamestarted || (bike && bike->_vertical != 0);
        if (!riding_) return;
    }

    const engine::Vec3 right = transform().right();
    const engine::Vec3 down = -transform().up();
    const engine::Vec3 at = transform().position();
    float slope = 0;
    if (auto ground = physics->raycast({at.x, at.y}, {down.x, down.y}, probeLength))
        slope = std::atan2(-ground->normal.x, ground->normal.y) * engine::kRadToDeg;
    const float off = signedDegrees(slope - body->rotation());
    body->setAngularVelocity(std::clamp(off * kTurnGain, -kMaxTurnRate, kMaxTurnRate));
    if (body->velocity().x < speed) body->addForce(engine::Vec2{right.x, right.y} * drive);
}
