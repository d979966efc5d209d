/*
 * Links the component's plain fields to a Bullet body managed by the Physics3D subsystem. Enabling
 * and disabling add the component to that subsystem and remove it, while wanted() condenses the
 * fields into a cleaned-up snapshot that can be compared with the settings last applied. The
 * motion calls go straight to the Bullet body and, without one, do nothing or return zero.
 */
#include "engine/physics3d/rigidbody3d.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/core/subsystem_link.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;

Rigidbody3D::Rigidbody3D() = default;

Rigidbody3D::~Rigidbody3D() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody3D::onEnable() {
    attachToSubsystem(physics_, *this, "3D physics", [this](Physics3D& physics) { physics.addBody(*this); });
}

void Rigidbody3D::onDisable() {
    detachFromSubsystem(physics_, [this](Physics3D& physics) { physics.removeBody(*this); });
}

Rigidbody3D::Settings Rigidbody3D::wanted() const {
    Settings s;
    // The lower bound also keeps the division in addForce finite: a mass of 0 or -5 becomes 0.001.
    s.mass = std::max(mass, 0.001f);
    s.drag = clamp01(drag);
    s.angularDrag = clamp01(angularDrag);
    s.useGravity = useGravity;
    s.isKinematic = isKinematic;
    s.continuousCollision = continuousCollision;
    s.collisionGroup = collisionGroup;
    // Positions X, Y, Z fill slots 0 to 2 and rotations X, Y, Z slots 3 to 5; code that reads the
    // array relies on this order.
    s.freeze = {freezePositionX, freezePositionY, freezePositionZ,
                freezeRotationX, freezeRotationY, freezeRotationZ};
    return s;
}

Vec3 Rigidbody3D::velocity() const {
    return body_ ? fromBt(body_->getLinearVelocity()) : Vec3{};
}

void Rigidbody3D::setVelocity(Vec3 v) {
    if (!body_) return;
    body_->setLinearVelocity(toBt(v));
    // Setting a velocity does not wake a sleeping Bullet body, so without this call it would stay
    // where it is.
    body_->activate(true);
}

Vec3 Rigidbody3D::angularVelocity() const {
    return body_ ? fromBt(body_->getAngularVelocity()) : Vec3{};
}

void Rigidbody3D::setAngularVelocity(Vec3 w) {
    if (!body_) return;
    body_->setAngularVelocity(toBt(w));
    body_->activate(true);
}

void Rigidbody3D::addForce(Vec3 force, ForceMode3D mode) {
    // Out of the world nothing would clear a pending force before the body comes back.
    if (!body_ || !simulated) return;
    // The fields, not the last applied settings, decide: a body made dynamic in this frame
    // takes an impulse at its new mass.
    switch (mode) {
        case ForceMode3D::Force:
            // Bullet adds this to the body's total force, which takes effect when the world steps,
            // so several calls before a step sum up.
            body_->applyCentralForce(toBt(force));
            break;
        case ForceMode3D::Impulse:
            if (isKinematic) return;
            // The linear factor scales each axis, so an axis with factor 0 gains nothing. With
            // mass 2 and factor (1, 0, 1), an impulse of (4, 6, 0) adds (2, 0, 0).
            setVelocity(velocity() + Vec3::scale(fromBt(body_->getLinearFactor()), force / wanted().mass));
            break;
        case ForceMode3D::VelocityChange:
            if (isKinematic) return;
            setVelocity(velocity() + Vec3::scale(fromBt(body_->getLinearFactor()), force));
            break;
    }
    body_->activate(true);
}

void Rigidbody3D::addTorque(Vec3 torque, ForceMode3D mode) {
    if (!body_ || !simulated) return;
    switch (mode) {
        case ForceMode3D::Force:
            body_->applyTorque(toBt(torque));
            break;
        case ForceMode3D::Impulse:
            if (isKinematic) return;
            body_->applyTorqueImpulse(toBt(torque));
            break;
        case ForceMode3D::VelocityChange:
            if (isKinematic) return;
            // Mass and inertia play no part here: the given change is added directly, scaled per
            // axis by the angular factor.
            setAngularVelocity(angularVelocity() + Vec3::scale(fromBt(body_->getAngularFactor()), torque));
            break;
    }
    body_->activate(true);
}

bool Rigidbody3D::isSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody3D::wakeUp() {
    if (body_) body_->activate(true);
}

}  // namespace engine
