// Physics3D: hinge joints as Bullet constraints, built when both bodies are in the world.

#include "engine/physics3d/physics3d.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics3d/bullet_convert.h"

namespace engine {

using bullet::toBt;

// Keeps a joint's constraint in line with its settings and bodies: an unchanged one stays, a
// changed one is released and rebuilt from the current poses, and one whose bodies are not both in
// the world is released until a later call can build it.
void Physics3D::syncJoint(HingeJoint3D& joint) {
    Rigidbody3D* own = joint.own_.get();
    if (!own) {
        own = joint.object().getComponent<Rigidbody3D>();
        joint.own_ = own;
    }
    if (!own || !own->inWorld_) {
        releaseJoint(joint);
        if (!own && !joint.complained_) {
            joint.complained_ = true;
            log::error("HingeJoint3D on \"" + joint.object().path() +
                       "\" needs a Rigidbody3D on the same object");
        }
        return;
    }
    const HingeJoint3D::Settings want = joint.wanted();
    // No connected body means hinging to the world, but only if the joint never had one: losing a
    // partner must not pin the body to empty space.
    const bool otherReady = want.connected ? want.connected->inWorld_ : !joint.hadConnected_;
    if (joint.broken_ || !otherReady) {
        releaseJoint(joint);
        return;
    }
    if (joint.constraint_ && want == joint.built_ && own == joint.builtOwn_) {
        // Bullet disables a constraint whose impulse passes its threshold; broken_ then keeps the
        // next call from rebuilding it.
        if (!joint.constraint_->isEnabled()) {
            joint.broken_ = true;
            releaseJoint(joint);
        }
        return;
    }
    releaseJoint(joint);
    // The hinge frame in world space: its z axis is the hinge axis (Bullet's convention). Both
    // bodies get it in their own frames, so the hinge angle starts at zero.
    const Transform& t = joint.transform();
    Vec3 axis = t.transformDirection(want.axis).normalized();
    if (axis == Vec3{}) axis = t.right();
    btVector3 z = toBt(axis), x, y;
    btPlaneSpace1(z, x, y);
    // The constructor takes rows, so x, y and z end up as the columns.
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    const btTransform frame(basis, toBt(t.transformPoint(want.anchor)));
    btRigidBody& a = *own->body_;
    const btTransform frameA = a.getWorldTransform().inverse() * frame;
    if (want.connected) {
        btRigidBody& b = *want.connected->body_;
        const btTransform frameB = b.getWorldTransform().inverse() * frame;
        joint.constraint_ = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
        joint.hadConnected_ = true;
    } else {
        joint.constraint_ = std::make_unique<btHingeConstraint>(a, frameA);
    }
    if (want.useLimits) joint.constraint_->setLimit(want.minAngle * kDegToRad, want.maxAngle * kDegToRad);
    // Bullet compares impulses, hence force times step: at 0.02 s, 500 would become 10. Zero
    // leaves Bullet's unbreakable default.
    if (want.breakForce > 0)
        joint.constraint_->setBreakingImpulseThreshold(want.breakForce * Time::kFixedStep);
    world_->addConstraint(joint.constraint_.get(), !want.enableCollision);
    joint.built_ = want;
    joint.builtOwn_ = own;
}

// The world holds a bare pointer, so the constraint leaves it before being destroyed.
void Physics3D::releaseJoint(HingeJoint3D& joint) {
    if (!joint.constraint_) return;
    world_->removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
    joint.builtOwn_ = nullptr;
}

// Matches the bodies the constraint was built with, since the wanted settings may already name
// another.
void Physics3D::releaseJointsOf(const Rigidbody3D& body) {
    for (HingeJoint3D* joint : joints_)
        if (joint->constraint_ && (joint->builtOwn_ == &body || joint->built_.connected == &body))
            releaseJoint(*joint);
}

}  // namespace engine
