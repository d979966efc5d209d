/*
 * Builds a sprung sliding joint from stored settings and forwards later edits to the live joint.
 * makeDef supplies the axis, limits and motor, and applySpring adds the spring once the joint
 * exists. Setters store their values first, so a change made with no joint is picked up when one
 * is built. A new suspension angle is the one edit here that calls for a rebuild.
 */
#include "engine/physics2d/wheel_joint2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/box2d_glue.h"

namespace engine {

std::unique_ptr<b2JointDef> WheelJoint2D::makeDef(b2Body& own, b2Body& other,
                                                  const BodyAnchors& anchors) const {
    auto def = std::make_unique<b2WheelJointDef>();
    def->bodyA = &own;
    def->bodyB = &other;
    def->localAnchorA = toB2(anchors.own);
    def->localAnchorB = toB2(anchors.connected);
    float angle = suspensionAngle_ * kDegToRad;
    def->localAxisA = toB2(mirroredIf(anchors.ownMirrored, {std::cos(angle), std::sin(angle)}));
    def->enableLimit = useLimits_;
    def->lowerTranslation = lowerTranslation_;
    def->upperTranslation = upperTranslation_;
    def->enableMotor = useMotor_;
    def->motorSpeed = motorSpeed_ * kDegToRad;
    def->maxMotorTorque = maxMotorTorque_;
    return def;
}

void WheelJoint2D::applySpring() {
    float stiffness = 0, damping = 0;
    // The stiffness depends on both bodies' masses, so callers must make sure the joint exists. A
    // frequency of 0 or less leaves both values at 0, which turns the spring off.
    if (frequency_ > 0)
        b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint()->GetBodyA(),
                          joint()->GetBodyB());
    auto* wheel = static_cast<b2WheelJoint*>(joint());
    wheel->SetStiffness(stiffness);
    wheel->SetDamping(damping);
}

void WheelJoint2D::setSuspension(JointSuspension2D suspension) {
    bool turned = suspension.angle != suspensionAngle_;
    suspensionAngle_ = suspension.angle;
    frequency_ = suspension.frequency;
    dampingRatio_ = suspension.dampingRatio;
    // The library fixes the axis when the joint is made.
    if (turned) {
        rebuild();
    } else if (joint()) {
        applySpring();
    }
}

void WheelJoint2D::setUseMotor(bool use) {
    useMotor_ = use;
    if (joint()) static_cast<b2WheelJoint*>(joint())->EnableMotor(use);
}

void WheelJoint2D::setMotor(JointMotor2D motor) {
    motorSpeed_ = motor.motorSpeed;
    maxMotorTorque_ = motor.maxMotorTorque;
    if (!joint()) return;
    auto* wheel = static_cast<b2WheelJoint*>(joint());
    wheel->SetMotorSpeed(motorSpeed_ * kDegToRad);
    wheel->SetMaxMotorTorque(maxMotorTorque_);
}

void WheelJoint2D::setLimits(bool use, float lower, float upper) {
    useLimits_ = use;
    // The library expects lower <= upper, so swapped arguments are put in order: (0.3, -0.1) is
    // kept as [-0.1, 0.3].
    lowerTranslation_ = std::min(lower, upper);
    upperTranslation_ = std::max(lower, upper);
    if (!joint()) return;
    auto* wheel = static_cast<b2WheelJoint*>(joint());
    wheel->EnableLimit(use);
    wheel->SetLimits(lowerTranslation_, upperTranslation_);
}

float WheelJoint2D::jointTranslation() const {
    return joint() ? static_cast<b2WheelJoint*>(joint())->GetJointTranslation() : 0;
}

}  // namespace engine
