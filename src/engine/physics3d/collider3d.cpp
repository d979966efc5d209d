#include "engine/physics3d/collider3d.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/core/subsystem_link.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

Collider3D::Collider3D() = default;

Collider3D::~Collider3D() {
    if (physics_) physics_->removeCollider(*this);
}

Rigidbody3D* Collider3D::attachedRigidbody() const {
    // Asked for at every trigger event: remembered while bodies and parents stay as they are.
    return physics_ ? physics_->cachedBody(*this) : Physics3D::findBody(*this);
}

void Collider3D::onEnable() {
    attachToSubsystem(physics_, *this, "3D physics",
                      [this](Physics3D& physics) { physics.addCollider(*this); });
}

void Collider3D::onDisable() {
    detachFromSubsystem(physics_, [this](Physics3D& physics) { physics.removeCollider(*this); });
}

void Collider3D::onDestroy() {
    // The exits queued when it was disabled must reach the behaviours while it still exists.
    if (Physics3D* physics = engine().find<Physics3D>()) physics->colliderDestroyed(*this);
}

}  // namespace engine
