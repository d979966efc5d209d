/*
 * Describes a revolute joint from the anchors and limits, and passes later limit changes on to the
 * live joint. Angles are kept in degrees and converted to radians wherever they go to the library.
 */
#include "engine/physics2d/hinge_joint2d.h"

#include <algorithm>

#include "engine/physics2d/box2d_glue.h"

namespace engine {

std::unique_ptr<b2JointDef> HingeJoint2D::makeDef(b2Body& own, b2Body& other,
                                                  const BodyAnchors& anchors) const {
    auto def = std::make_unique<b2RevoluteJointDef>();
    // The connected body is the library's body A, so the joint angle reads this body's turn.
    def->bodyA = &other;
    def->bodyB = &own;
    def->localAnchorA = toB2(anchors.connected);
    def->localAnchorB = toB2(anchors.own);
    // Makes the present pose read as zero: with this body at 50 degrees and the other at 20 the
    // reference is 30, so turning this one to 60 reads as 10.
    def->referenceAngle = own.GetAngle() - other.GetAngle();
    def->enableLimit = useLimits_;
    def->lowerAngle = lowerAngle_ * kDegToRad;
    def->upperAngle = upperAngle_ * kDegToRad;
    return def;
}

void HingeJoint2D::setLimits(bool use, float lowerDegrees, float upperDegrees) {
    useLimits_ = use;
    // The library needs lower not above upper, so (30, -10) is kept as -10 to 30.
    lowerAngle_ = std::min(lowerDegrees, upperDegrees);
    upperAngle_ = std::max(lowerDegrees, upperDegrees);
    // Without a joint the stored values wait for makeDef().
    if (!joint()) return;
    auto* hinge = static_cast<b2RevoluteJoint*>(joint());
    hinge->EnableLimit(use);
    hinge->SetLimits(lowerAngle_ * kDegToRad, upperAngle_ * kDegToRad);
}

float HingeJoint2D::jointAngle() const {
    return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointAngle() * kRadToDeg : 0;
}

}  // namespace engine
