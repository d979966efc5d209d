// Ray casts and pointer presses on 3D colliders.

#include <algorithm>
#include <cmath>
#include <utility>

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

// The fraction of from→to at which a ray enters a box centred on the origin, in the box's frame,
// and the face it enters through. A ray that starts inside does not hit it.
std::optional<std::pair<float, btVector3>> enterBox(const btVector3& from, const btVector3& to,
                                                    const btVector3& half) {
    const btVector3 d = to - from;
    float enter = 0, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (from[i] < -half[i] || from[i] > half[i]) return std::nullopt;
            continue;
        }
        float near = (-half[i] - from[i]) / d[i], far = (half[i] - from[i]) / d[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    if (axis < 0) return std::nullopt;
    btVector3 normal(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1 : 1;
    return std::pair{enter, normal};
}

// The same for a sphere: the fraction where the ray first reaches `radius` from `centre`.
std::optional<std::pair<float, btVector3>> enterSphere(const btVector3& from, const btVector3& to,
                                                       const btVector3& centre, float radius) {
    const btVector3 d = to - from, m = from - centre;
    const float a = d.dot(d), b = m.dot(d), c = m.dot(m) - radius * radius;
    if (c <= 0 || b >= 0 || a == 0) return std::nullopt;
    const float discriminant = b * b - a * c;
    if (discriminant < 0) return std::nullopt;
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t > 1) return std::nullopt;
    return std::pair{t, (m + d * t).normalized()};
}

// Walks the colliders whose bounds the ray crosses. Boxes and spheres, which is what touch targets
// and most props are, are hit by formula; other shapes go through Bullet's iterative test.
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, Closest& result)
        : from(from), to(to), result(result) {
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        std::optional<std::pair<float, btVector3>> hit;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btTransform inverse = pose.inverse();
                const auto* box = static_cast<const btBoxShape*>(shape);
                hit = enterBox(inverse * from, inverse * to, box->getHalfExtentsWithMargin());
                if (hit) hit->second = pose.getBasis() * hit->second;
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                hit = enterSphere(from, to, pose.getOrigin(),
                                  static_cast<const btSphereShape*>(shape)->getRadius());
                break;
            default:
                btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, pose, result);
                return true;
        }
        if (hit && hit->first < result.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult found(object, nullptr, hit->second, hit->first);
            result.addSingleResult(found, true);
        }
        return true;
    }

    btVector3 from, to;
    btTransform fromPose, toPose;
    Closest& result;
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
        std::optional<RaycastHit3D> hit =
            castIn(*world, ray.origin, direction, maxDistance, layerMask, hitTriggers);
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
    RayWalk walk(from, to, closest);
    world.getBroadphase()->rayTest(from, to, walk);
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
