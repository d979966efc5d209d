/*
 * Turns a mesh into a Bullet shape with the object's scale worked into the points: the exact
 * triangles for a collider without a body, the convex hull for one on a body. shapeKey() is the
 * cheap value that shows when buildShape() must run again. A mesh that yields no usable triangle
 * gives a null shape.
 */
#include "engine/physics3d/mesh_collider3d.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/physics3d/bullet_convert.h"

namespace engine {

using bullet::toBt;

namespace {

// The triangles must outlive the shape that indexes them: holding them in a base class
// constructed first and destroyed last keeps the pair together.
struct TriangleHolder {
    std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>();
};

class OwningBvhShape : private TriangleHolder, public btBvhTriangleMeshShape {
public:
    // t is emptied into the base first, so the pointer must be read from triangles, not from t.
    explicit OwningBvhShape(std::unique_ptr<btTriangleMesh> t)
        : TriangleHolder{std::move(t)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

}  // namespace

ShapeKey MeshCollider3D::shapeKey() const {
    ShapeKey key;
    // Pointer and counts reveal a swapped or resized mesh. Moving vertices in place changes
    // neither, so revision_ covers that case.
    key.data = mesh.get();
    key.counts = {mesh ? mesh->vertices.size() : 0, mesh ? mesh->indices.size() : 0,
                  static_cast<std::size_t>(revision_)};
    return key;
}

std::unique_ptr<btCollisionShape> MeshCollider3D::buildShape(Vec3 scale, bool onBody) const {
    const std::string where = "MeshCollider3D on \"" + object().path() + "\"";
    if (!mesh || mesh->triangleCount() == 0) {
        log::error(where + ": no mesh triangles to collide with");
        return nullptr;
    }
    const std::vector<Vec3>& v = mesh->vertices;
    const std::vector<std::uint32_t>& idx = mesh->indices;
    auto triangles = std::make_unique<btTriangleMesh>();
    std::size_t skipped = 0;
    // One or two leftover indices are ignored: 7 indices give triangles starting at 0 and 3.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (idx[t] >= v.size() || idx[t + 1] >= v.size() || idx[t + 2] >= v.size()) {
            ++skipped;
            continue;
        }
        triangles->addTriangle(toBt(Vec3::scale(v[idx[t]], scale)), toBt(Vec3::scale(v[idx[t + 1]], scale)),
                               toBt(Vec3::scale(v[idx[t + 2]], scale)));
    }
    if (skipped > 0)
        log::error(where + ": " + std::to_string(skipped) + " triangles index past the vertices of mesh \"" +
                   mesh->name() + "\" and were left out");
    if (triangles->getNumTriangles() == 0) return nullptr;
    if (onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The hull takes every vertex, including those no triangle uses. Passing false puts off
        // the bounds update to the single recalcLocalAabb call.
        for (const Vec3& p : v) hull->addPoint(toBt(Vec3::scale(p, scale)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    return std::make_unique<OwningBvhShape>(std::move(triangles));
}

}  // namespace engine
