// Ray casts and pointer presses on 3D colliders.

#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

using bullet::fromBt;
using bullet::toBt;

namespace {

// The closest collider hit by a ray in one collision world, filtered per collider (a body's
// compound holds colliders of several objects and layers).
struct Closest : btCollisionWorld::RayResultCallback {
    const Physics3D* physics = nullptr;
    Collider3D* (Physics3D::*colliderOf)(const btCollisionObject*, int) const = nullptr;
    unsigned mask = 0;
    bool triggers = true;
    Collider3D* collider = nullptr;
    btVector3 normal;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Bullet reports the child of a compound through the triangle index.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider3D* c = (physics->*colliderOf)(result.m_collisionObject, child);
        const int layer = c ? c->object().layer() : -1;
        if (!c || (c->isTrigger && !triggers) || layer < 0 || layer > 31 || !((mask >> layer) & 1u))
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
};

}  // namespace

std::optional<RaycastHit3D> Physics3D::raycast(const Ray& ray, float maxDistance, int layerMask,
                                               bool hitTriggers) {
    const bool inMain = (layerMask & ~apartLayers_) != 0;
    const bool inApart = (layerMask & apartLayers_) != 0;
    if (inMain)
        sync();
    else if (inApart)
        syncApart();
    const Vec3 direction = ray.direction.normalized();
    if (direction == Vec3{} || !(maxDistance > 0)) return std::nullopt;
    std::optional<RaycastHit3D> best;
    btCollisionWorld* main = world_.get();
    for (btCollisionWorld* world : {inMain ? main : nullptr, inApart ? apartWorld_.get() : nullptr}) {
        if (!world) continue;
        std::optional<RaycastHit3D> hit = castIn(*world, ray.origin, direction, maxDistance, layerMask, hitTriggers);
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    }
    return best;
}

std::optional<RaycastHit3D> Physics3D::castIn(btCollisionWorld& world, Vec3 origin, Vec3 direction,
                                              float maxDistance, int layerMask, bool hitTriggers) const {
    float length = maxDistance;
    if (!std::isfinite(length)) {
        // An unlimited ray only has to leave the bounds of everything in the world.
        btVector3 low, high;
        world.getBroadphase()->getBroadphaseAabb(low, high);
        const btVector3 from = toBt(origin);
        float reach = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const btVector3 p((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                              (corner & 4) ? high.z() : low.z());
            reach = std::max(reach, static_cast<float>(p.distance(from)));
        }
        length = reach + 1;
    }
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction * length);

    Closest closest;
    // The default sub-simplex cast loses millimetres over long rays; GJK keeps hits on the surface.
    closest.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    closest.physics = this;
    closest.colliderOf = &Physics3D::colliderOf;
    closest.mask = static_cast<unsigned>(layerMask);
    closest.triggers = hitTriggers;
    world.rayTest(from, to, closest);
    if (!closest.collider) return std::nullopt;

    RaycastHit3D hit;
    hit.collider = closest.collider;
    hit.distance = closest.m_closestHitFraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = fromBt(closest.normal).normalized();
    return hit;
}

bool Physics3D::pointerDown(const Ray& ray) {
    pressed_ = nullptr;
    const std::optional<RaycastHit3D> hit = raycast(ray);
    if (!hit) return false;
    Object& target = hit->collider->object();
    pressed_ = &target;
    for (Behaviour* b : target.getComponents<Behaviour>())
        if (b->isActiveAndEnabled()) b->onPointerDown();
    return true;
}

void Physics3D::pointerUp(const Ray& /*ray*/) {
    // The release belongs to the press: it goes to the object that got the down.
    Object* target = pressed_.get();
    pressed_ = nullptr;
    if (!target) return;
    for (Behaviour* b : target->getComponents<Behaviour>())
        if (b->isActiveAndEnabled()) b->onPointerUp();
}

}  // namespace engine
