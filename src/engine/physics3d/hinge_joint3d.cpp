/*
 * Signs the hinge up with the physics subsystem while it is enabled; wanted() gathers the public
 * fields into one value that can be compared with the settings last built.
 */
#include "engine/physics3d/hinge_joint3d.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/core/subsystem_link.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

HingeJoint3D::HingeJoint3D() = default;

HingeJoint3D::~HingeJoint3D() {
    if (physics_) physics_->removeJoint(*this);
}

void HingeJoint3D::onEnable() {
    attachToSubsystem(physics_, *this, "3D physics", [this](Physics3D& physics) { physics.addJoint(*this); });
}

void HingeJoint3D::onDisable() {
    detachFromSubsystem(physics_, [this](Physics3D& physics) { physics.removeJoint(*this); });
}

HingeJoint3D::Settings HingeJoint3D::wanted() const {
    // The order must match the fields of Settings.
    return {connectedBody.get(), anchor, axis, useLimits, minAngle, maxAngle, breakForce, enableCollision};
}

}  // namespace engine
