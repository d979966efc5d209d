#include "engine/physics3d/mesh_collider3d.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/physics3d/bullet_convert.h"

namespace engine {

using bullet::toBt;

namespace {

// Bullet's largest float, where its search for a mesh's box starts.
constexpr btScalar kLargeFloat = BT_LARGE_FLOAT;

/// The mesh's triangles as Bullet reads them: its vertices, scaled, and the indices of the
/// triangles that index inside them. They must outlive the shape that indexes them: holding them
/// in a base class constructed first and destroyed last keeps the pair together.
struct TriangleArrays {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;

    /// Bullet would find the mesh's box with six passes over every triangle (one per axis and
    /// way). The same box from one pass: on each axis the first vertex strictly past the search's
    /// start and every vertex before it, in triangle order, with the mesh's zero margin added.
    void presetBox() {
        btVector3 low(0, 0, 0), high(0, 0, 0);
        btScalar lowest[3] = {kLargeFloat, kLargeFloat, kLargeFloat};
        btScalar highest[3] = {-kLargeFloat, -kLargeFloat, -kLargeFloat};
        for (int index : indices)
            for (int axis = 0; axis < 3; ++axis) {
                const btScalar value = vertices[static_cast<std::size_t>(index)][axis];
                if (value > highest[axis]) highest[axis] = value, high[axis] = value;
                if (-value > -lowest[axis]) lowest[axis] = value, low[axis] = value;
            }
        const btScalar margin = 0;
        array.setPremadeAabb(btVector3(low.x() - margin, low.y() - margin, low.z() - margin),
                             btVector3(high.x() + margin, high.y() + margin, high.z() + margin));
    }
};

class OwningBvhShape : private std::unique_ptr<TriangleArrays>, public btBvhTriangleMeshShape {
public:
    explicit OwningBvhShape(std::unique_ptr<TriangleArrays> t)
        : std::unique_ptr<TriangleArrays>(std::move(t)), btBvhTriangleMeshShape(&get()->array, true) {}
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
    auto triangles = std::make_unique<TriangleArrays>();
    triangles->vertices.reserve(v.size());
    for (const Vec3& p : v) triangles->vertices.push_back(toBt(Vec3::scale(p, scale)));
    triangles->indices.reserve(idx.size());
    std::size_t skipped = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (idx[t] >= v.size() || idx[t + 1] >= v.size() || idx[t + 2] >= v.size()) {
            ++skipped;
            continue;
        }
        for (std::size_t corner = t; corner < t + 3; ++corner)
            triangles->indices.push_back(static_cast<int>(idx[corner]));
    }
    if (skipped > 0)
        log::error(where + ": " + std::to_string(skipped) + " triangles index past the vertices of mesh \"" +
                   mesh->name() + "\" and were left out");
    if (triangles->indices.empty()) return nullptr;
    if (onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& p : v) hull->addPoint(toBt(Vec3::scale(p, scale)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(triangles->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(triangles->vertices.data());
    part.m_vertexStride = sizeof(btVector3);
    triangles->array.addIndexedMesh(part, PHY_INTEGER);
    triangles->presetBox();
    return std::make_unique<OwningBvhShape>(std::move(triangles));
}

}  // namespace engine
