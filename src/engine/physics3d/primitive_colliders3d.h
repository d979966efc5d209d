#pragma once
// The primitive 3D colliders: box, sphere and capsule.

#include "engine/physics3d/collider3d.h"

namespace engine {

/// A box around the collider's centre.
class BoxCollider3D : public Collider3D {
public:
    /// Full edge lengths in the object's local units.
    Vec3 size{1, 1, 1};

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool onBody) const override;
};

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider3D : public Collider3D {
public:
    /// Local units.
    float radius = 0.5f;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool onBody) const override;
};

/// The local axis a capsule runs along.
enum class CapsuleDirection : int { X, Y, Z };

/// A capsule: a cylinder with half-sphere caps.
class CapsuleCollider3D : public Collider3D {
public:
    /// Local units; the radius scales with the larger of the two cross axes.
    float radius = 0.5f;
    /// Full length including both caps, local units; never less than the diameter.
    float height = 2;
    CapsuleDirection direction = CapsuleDirection::Y;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool onBody) const override;
};

}  // namespace engine
