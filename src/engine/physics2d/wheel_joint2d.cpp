#include "engine/physics2d/wheel_joint2d.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/subsystem_link.h"
#include "engine/physics2d/box2d_glue.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

WheelJoint2D::~WheelJoint2D() {
    if (physics_) physics_->removeJoint(*this);
}

void WheelJoint2D::onEnable() {
    reportedSelf_ = false;
    attachToSubsystem(physics_, *this, "2D physics", [this](Physics2D& physics) { physics.addJoint(*this); });
}

void WheelJoint2D::onDisable() {
    detachFromSubsystem(physics_, [this](Physics2D& physics) { physics.removeJoint(*this); });
}

Rigidbody2D* WheelJoint2D::attachedRigidbody() const {
    return object().getComponent<Rigidbody2D>();
}

void WheelJoint2D::prepare() {
    if (!joint_) {
        Rigidbody2D* own = attachedRigidbody();
        if (!own || !own->body_) return;
        Rigidbody2D* connected = connectedBody_.get();
        if (connected && !connected->body_) return;
        b2Body* other = connected ? connected->body_ : &physics_->ground();
        if (other == own->body_) {
            if (!reportedSelf_)
                log::error("WheelJoint2D on '" + object().path() +
                           "' connects its body to itself; it does nothing");
            reportedSelf_ = true;
            return;
        }
        b2WheelJointDef def;
        def.bodyA = own->body_;
        def.bodyB = other;
        // Anchors, axis and the connected anchor are in the objects' own planes.
        const bool mirrored = isMirrored(transform().rotation());
        def.localAnchorA = toB2(mirroredIf(mirrored, anchor_));
        if (autoConfigureConnectedAnchor_)
            connectedAnchor_ = mirroredIf(connected && connected->mirrored(),
                                          fromB2(other->GetLocalPoint(own->body_->GetWorldPoint(def.localAnchorA))));
        def.localAnchorB = toB2(mirroredIf(connected && connected->mirrored(), connectedAnchor_));
        float angle = suspensionAngle_ * kDegToRad;
        def.localAxisA = toB2(mirroredIf(mirrored, {std::cos(angle), std::sin(angle)}));
        def.enableLimit = useLimits_;
        def.lowerTranslation = lowerTranslation_;
        def.upperTranslation = upperTranslation_;
        def.enableMotor = useMotor_;
        def.motorSpeed = motorSpeed_ * kDegToRad;
        def.maxMotorTorque = maxMotorTorque_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        joint_ = physics_->world().CreateJoint(&def);
        springDirty_ = true;
    }
    if (springDirty_) applySpring();
}

void WheelJoint2D::applySpring() {
    springDirty_ = false;
    float stiffness = 0, damping = 0;
    // The conversion reads the bodies' masses as they are now; a mass change sets springDirty_.
    if (frequency_ > 0)
        b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint_->GetBodyA(),
                          joint_->GetBodyB());
    auto* wheel = static_cast<b2WheelJoint*>(joint_);
    wheel->SetStiffness(stiffness);
    wheel->SetDamping(damping);
}

void WheelJoint2D::destroyJoint() {
    if (joint_ && physics_) physics_->world().DestroyJoint(joint_);
    joint_ = nullptr;
}

void WheelJoint2D::rebuild() {
    if (!physics_) return;
    destroyJoint();
    prepare();
}

void WheelJoint2D::setConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    reportedSelf_ = false;
    rebuild();
}

void WheelJoint2D::setAnchor(Vec2 local) {
    anchor_ = local;
    rebuild();
}

void WheelJoint2D::setConnectedAnchor(Vec2 local) {
    connectedAnchor_ = local;
    rebuild();
}

void WheelJoint2D::setAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
}

void WheelJoint2D::setSuspension(JointSuspension2D suspension) {
    bool turned = suspension.angle != suspensionAngle_;
    suspensionAngle_ = suspension.angle;
    frequency_ = suspension.frequency;
    dampingRatio_ = suspension.dampingRatio;
    // The library fixes the axis when the joint is made.
    if (turned) {
        rebuild();
    } else if (joint_) {
        applySpring();
    }
}

void WheelJoint2D::setUseMotor(bool use) {
    useMotor_ = use;
    if (joint_) static_cast<b2WheelJoint*>(joint_)->EnableMotor(use);
}

void WheelJoint2D::setMotor(JointMotor2D motor) {
    motorSpeed_ = motor.motorSpeed;
    maxMotorTorque_ = motor.maxMotorTorque;
    if (!joint_) return;
    auto* wheel = static_cast<b2WheelJoint*>(joint_);
    wheel->SetMotorSpeed(motorSpeed_ * kDegToRad);
    wheel->SetMaxMotorTorque(maxMotorTorque_);
}

void WheelJoint2D::setLimits(bool use, float lower, float upper) {
    useLimits_ = use;
    lowerTranslation_ = std::min(lower, upper);
    upperTranslation_ = std::max(lower, upper);
    if (!joint_) return;
    auto* wheel = static_cast<b2WheelJoint*>(joint_);
    wheel->EnableLimit(use);
    wheel->SetLimits(lowerTranslation_, upperTranslation_);
}

float WheelJoint2D::jointTranslation() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointTranslation() : 0;
}

}  // namespace engine
