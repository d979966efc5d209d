#include "engine/physics3d/hinge_joint3d.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

HingeJoint3D::HingeJoint3D() = default;

HingeJoint3D::~HingeJoint3D() {
    if (physics_) physics_->removeJoint(*this);
}

void HingeJoint3D::onEnable() {
    physics_ = engine().find<Physics3D>();
    if (!physics_) {
        log::error("HingeJoint3D on \"" + object().path() + "\": this engine has no 3D physics");
        return;
    }
    physics_->addJoint(*this);
}

void HingeJoint3D::onDisable() {
    if (!physics_) return;
    physics_->removeJoint(*this);
    physics_ = nullptr;
}

HingeJoint3D::Settings HingeJoint3D::wanted() const {
    return {connectedBody.get(), anchor, axis, useLimits, minAngle, maxAngle, breakForce, enableCollision};
}

}  // namespace engine
