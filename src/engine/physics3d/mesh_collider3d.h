#pragma once

#include <memory>

#include "engine/core/mesh.h"
#include "engine/physics3d/collider3d.h"

namespace engine {

/// A triangle-mesh collider over an engine::Mesh (a scene asset, or one built in code).
/// Without a body it collides with its exact triangles (static, or moving with its object); on a
/// body it uses the mesh's convex hull, since Bullet cannot simulate concave bodies. Triangles of
/// two mesh colliders do not collide with each other.
class MeshCollider3D : public Collider3D {
public:
    std::shared_ptr<Mesh> mesh;

    /// Rebuilds the shape at the next step after the mesh's vertices or indices were edited in
    /// place (a different mesh, or a change of vertex or index count, is noticed by itself).
    void meshChanged() { ++revision_; }

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool onBody) const override;

private:
    int revision_ = 0;
};

}  // namespace engine
