#include "engine/physics3d/collider3d.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

Collider3D::Collider3D() = default;

Collider3D::~Collider3D() {
    if (physics_) physics_->removeCollider(*this);
}

Rigidbody3D* Collider3D::attachedRigidbody() const {
    return Physics3D::findBody(*this);
}

void Collider3D::onEnable() {
    physics_ = engine().find<Physics3D>();
    if (!physics_) {
        log::error(std::string(typeName()) + " on \"" + object().path() +
                   "\": this engine has no 3D physics");
        return;
    }
    physics_->addCollider(*this);
}

void Collider3D::onDisable() {
    if (!physics_) return;
    physics_->removeCollider(*this);
    physics_ = nullptr;
}

void Collider3D::onDestroy() {
    // The exits queued when it was disabled must reach the behaviours while it still exists.
    if (Physics3D* physics = engine().find<Physics3D>()) physics->colliderDestroyed(*this);
}

}  // namespace engine
