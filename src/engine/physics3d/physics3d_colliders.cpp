// Physics3D: colliders into the Bullet world, as parts of a body's shape or standing alone.

#include "engine/physics3d/physics3d.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics3d/broadphase_filters.h"
#include "engine/physics3d/bullet_convert.h"

namespace engine {

using bullet::toBt;
using namespace physics3d_detail;

// Here, beside the step's collider sync that asks it for every collider at every step.
Rigidbody3D* Physics3D::cachedBody(const Collider3D& c, std::uint64_t hierarchy) const {
    // The answer stands while no body has come or gone and no object has changed parents.
    if (c.chainBodies_ == bodiesVersion_ && c.chainHierarchy_ == hierarchy) return c.chainBody_;
    c.chainBody_ = findBody(c);
    c.chainBodies_ = bodiesVersion_;
    c.chainHierarchy_ = hierarchy;
    return c.chainBody_;
}

void Physics3D::syncCollider(Collider3D& c, std::uint64_t hierarchy) {
    Rigidbody3D* attached = cachedBody(c, hierarchy);
    if (attached && attached->outOfWorld_) {
        // Parts already in its shape wait there; anything else leaves the world until it is back
        // (an unbuilt collider has nothing left in it).
        if (c.built_ && (c.attached_ != attached || c.standalone_)) {
            detachCollider(c);
            c.built_ = false;
            c.attached_ = nullptr;
        }
        return;
    }
    const bool part = attached && !c.isTrigger;
    const bool alone = !attached && apart(c);
    const Collider3D::BuiltFrom wanted{c.transform().lossyScale(), c.shapeKey(), c.isTrigger,
                                       c.collisionGroup, alone};
    if (!c.built_ || attached != c.attached_ || wanted != c.builtFrom_) {
        detachCollider(c);
        c.built_ = true;
        c.attached_ = attached;
        c.builtFrom_ = wanted;
        c.shape_ = c.buildShape(wanted.scale, part);
        if (!c.shape_) return;
        if (part) {
            c.owner_ = attached;
            attached->parts_.push_back(&c);
            attached->shapeDirty_ = true;
        } else {
            buildStandalone(c);
            return;
        }
    }
    if (!c.owner_) {
        if (c.standalone_) syncStandalonePose(c);
        return;
    }
    // The pose in the body's frame, from local transforms only, so that it stays bit-stable
    // while the body moves and changes only when code moves the collider's object.
    Vec3 position = c.center;
    Quat rotation;
    for (const Object* o = &c.object(); o != &c.owner_->object(); o = o->parent()) {
        const Transform& t = o->transform();
        position = t.localPosition() + t.localRotation() * Vec3::scale(t.localScale(), position);
        rotation = t.localRotation() * rotation;
    }
    position = Vec3::scale(c.owner_->transform().lossyScale(), position);
    if (position != c.partPosition_ || rotation != c.partRotation_) {
        c.partPosition_ = position;
        c.partRotation_ = rotation;
        c.owner_->shapeDirty_ = true;
    }
}

void Physics3D::detachCollider(Collider3D& c) {
    if (c.standalone_) {
        worldOf(c).removeCollisionObject(c.standalone_.get());
        c.standalone_.reset();
    }
    if (c.owner_) {
        std::erase(c.owner_->parts_, &c);
        c.owner_->shapeDirty_ = true;
        c.owner_ = nullptr;
        c.partPosition_ = {};
        c.partRotation_ = {};
    }
    if (c.shape_) graveyard_.push_back(std::move(c.shape_));
}

void Physics3D::buildStandalone(Collider3D& c) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserIndex(kColliderTag);
    object->setUserPointer(&c);
    object->setUserIndex2(c.collisionGroup);
    // A trigger riding on a body moves with it from the start.
    const bool moving = c.moving_ || c.attached_ != nullptr;
    int flags = object->getCollisionFlags();
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static pieces rest like Bullet's static bodies; moving ones and their pairs never sleep.
    object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    (void)c.transform().position();  // so the version recorded below speaks for later moves
    c.lastPosition_ = c.transform().transformPoint(c.center);
    c.lastRotation_ = c.transform().rotation();
    c.lastCenter_ = c.center;
    c.lastVersion_ = c.transform().version();
    object->setWorldTransform(toBt(c.lastPosition_, c.lastRotation_));
    const Filter filter = standaloneFilter(c.isTrigger, moving);
    worldOf(c).addCollisionObject(object.get(), filter.group, filter.mask);
    c.stillness_.stir();
    if (!moving && !c.builtFrom_.apart) stirAround(*object, *world_);
    c.standalone_ = std::move(object);
}

void Physics3D::syncStandalonePose(Collider3D& c) {
    // Brought up to date so that the version tells of any later move up the chain.
    (void)c.transform().position();
    if (c.transform().version() == c.lastVersion_ && c.center == c.lastCenter_) return;
    const Quat rotation = c.transform().rotation();
    const Vec3 position = c.transform().transformPoint(c.center);
    c.lastCenter_ = c.center;
    c.lastVersion_ = c.transform().version();
    if (position == c.lastPosition_ && rotation == c.lastRotation_) return;
    c.lastPosition_ = position;
    c.lastRotation_ = rotation;
    btCollisionObject& object = *c.standalone_;
    object.setWorldTransform(toBt(position, rotation));
    c.stillness_.stir();
    btCollisionWorld& world = worldOf(c);
    if (c.moving_ || c.attached_) {
        if (c.builtFrom_.apart || !boxesByStep_) world.updateSingleAabb(&object);
        return;
    }
    // First move of a static piece: from now on it is a moving collider.
    c.moving_ = true;
    world.removeCollisionObject(&object);
    object.setCollisionFlags((object.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    object.forceActivationState(DISABLE_DEACTIVATION);
    const Filter filter = standaloneFilter(c.isTrigger, true);
    world.addCollisionObject(&object, filter.group, filter.mask);
}

}  // namespace engine
