/*
 * Turns the box, sphere and capsule fields into Bullet collision shapes with the object's scale
 * built into their dimensions. Each collider pairs shapeKey, which packs its unscaled dimensions
 * into four numbers, with buildShape, which makes a new shape that the caller owns. Negative sizes
 * and mirrored scales are made positive first, because Bullet works with positive extents.
 */
#include "engine/physics3d/primitive_colliders3d.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace engine {

namespace {
Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

ShapeKey BoxCollider3D::shapeKey() const {
    return {{size.x, size.y, size.z, 0}};
}

std::unique_ptr<btCollisionShape> BoxCollider3D::buildShape(Vec3 scale, bool /*onBody*/) const {
    // Bullet takes half extents: size (2, 4, 1) at scale (1, -1, 3) gives (1, 2, 1.5).
    const Vec3 half = absolute(Vec3::scale(size, scale)) * 0.5f;
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet's margin sits inside the box; thin boxes need a thinner one to keep their size.
    box->setMargin(std::min(box->getMargin(), 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

ShapeKey SphereCollider3D::shapeKey() const {
    return {{radius, 0, 0, 0}};
}

std::unique_ptr<btCollisionShape> SphereCollider3D::buildShape(Vec3 scale, bool /*onBody*/) const {
    const Vec3 s = absolute(scale);
    return std::make_unique<btSphereShape>(std::fabs(radius) * std::max({s.x, s.y, s.z}));
}

ShapeKey CapsuleCollider3D::shapeKey() const {
    return {{radius, height, static_cast<float>(direction), 0}};
}

std::unique_ptr<btCollisionShape> CapsuleCollider3D::buildShape(Vec3 scale, bool /*onBody*/) const {
    const Vec3 s = absolute(scale);
    float along = s.y, across = std::max(s.x, s.z);
    if (direction == CapsuleDirection::X) along = s.x, across = std::max(s.y, s.z);
    if (direction == CapsuleDirection::Z) along = s.z, across = std::max(s.x, s.y);
    const float r = std::fabs(radius) * across;
    // Bullet wants the cylinder's length without the caps: radius 0.5 and height 2 at scale 1
    // leave 1. A height below the diameter gives 0, which is a plain sphere.
    const float cylinder = std::max(0.0f, std::fabs(height) * along - 2 * r);
    switch (direction) {
        case CapsuleDirection::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case CapsuleDirection::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case CapsuleDirection::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace engine
