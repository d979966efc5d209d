/*
 * Tips a rider's torso, head and arms about the hips by writing their local transforms. The pose
 * found by capture is kept as the reference, and step rebuilds the drawn pose from it each time
 * rather than from the last drawn one, so rounding does not build up.
 */
#include "bike/rider_lean.h"

#include <algorithm>
#include <cmath>

#include "engine/physics3d/physics3d.h"

namespace {

constexpr float kMostLean = 14;      // degrees the torso swings at full lean, inside its hinge's limits
constexpr float kLeanPerSecond = 4;  // a full swing takes a quarter of a second
constexpr float kHalfArm = 0.335f;   // shoulder and hand on the arm mesh's axis

}  // namespace

void RiderLean::capture(engine::Object& rider) {
    auto take = [&rider](const char* name) {
        Rest part;
        part.object = rider.findChild(name);
        if (const engine::Object* o = part.object.get()) {
            const engine::Transform& t = o->transform();
            part.position = t.localPosition();
            part.rotation = t.localRotation();
            part.scale = t.localScale();
        }
        return part;
    };
    torso_ = take("Torso");
    head_ = take("Head");
    arms_[0] = take("ArmL");
    arms_[1] = take("ArmR");
    lean_ = 0;
    // The torso's own origin is the pivot unless it has a hinge, whose anchor is then scaled and
    // rotated into the torso's parent frame.
    hips_ = torso_.position;
    if (const engine::Object* torso = torso_.object.get())
        if (const auto* hinge = torso->getComponent<engine::HingeJoint3D>())
            hips_ = torso_.position + torso_.rotation * engine::Vec3::scale(hinge->anchor, torso_.scale);
}

void RiderLean::step(float target, float seconds) {
    const float most = kLeanPerSecond * seconds;
    // Limits the change per call: with seconds at 0.02 the lean moves at most 0.08, so going from
    // 0 to 1 takes 13 calls.
    lean_ += std::clamp(std::clamp(target, -1.0f, 1.0f) - lean_, -most, most);
    if (lean_ == 0) return rest();  // exactly as it stood, not as rounding would leave it
    const engine::Quat swing = engine::Quat::euler(0, 0, -kMostLean * lean_);
    for (const Rest* part : {&torso_, &head_})
        put(*part, hips_ + swing * (part->position - hips_), swing * part->rotation, part->scale);
    for (const Rest& arm : arms_) {
        // Half the arm, from its centre to the hand. The hand stays at its rest position while the
        // shoulder swings with the torso, so the arm must turn and stretch to span the two.
        const engine::Vec3 along = arm.rotation * engine::Vec3{kHalfArm * arm.scale.x, 0, 0};
        const engine::Vec3 hand = arm.position + along;
        const engine::Vec3 shoulder = hips_ + swing * (arm.position - along - hips_);
        const engine::Vec3 reach = hand - shoulder;
        const float turn = std::atan2(reach.y, reach.x) - std::atan2(along.y, along.x);
        // Ratio of the new shoulder-to-hand distance to the rest length, so 1 leaves the arm's
        // scale unchanged.
        const float stretch = reach.length() / (2 * along.length());
        put(arm, (hand + shoulder) * 0.5f, engine::Quat::euler(0, 0, turn * 57.29578f) * arm.rotation,
            {arm.scale.x * stretch, arm.scale.y, arm.scale.z});
    }
}

void RiderLean::rest() {
    lean_ = 0;
    for (const Rest* part : {&torso_, &head_, &arms_[0], &arms_[1]})
        put(*part, part->position, part->rotation, part->scale);
}

void RiderLean::put(const Rest& part, engine::Vec3 position, engine::Quat rotation,
                    engine::Vec3 scale) const {
    engine::Object* o = part.object.get();
    // A part the rider lacks was captured with no object and is skipped here.
    if (!o) return;
    engine::Transform& t = o->transform();
    t.setLocalPosition(position);
    t.setLocalRotation(rotation);
    t.setLocalScale(scale);
}
