#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

/// Triangle mesh data in the object's local space, shared by renderers (to draw) and 3D mesh
/// colliders (to collide). `indices` holds three entries per triangle, ordered so that
/// (b - a) x (c - a) points outward. `normals`, `uvs` and `colors` are empty or one per vertex;
/// a vertex colour multiplies the renderer's (meshes made in code colour their parts this way,
/// and the renderer's colour still tints the whole).
class Mesh : public Asset {
public:
    using Asset::Asset;

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    /// The box around `vertices` as `computeBounds()` last found it (lowest and highest corner);
    /// renderers skip a mesh whose box is out of view, and draw one whose box was never found.
    Vec3 boundsMin{1, 1, 1}, boundsMax{-1, -1, -1};

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool hasBounds() const { return boundsMin.x <= boundsMax.x; }
    /// Finds the box: mesh builders call it when a mesh is done, and whoever edits the vertices
    /// after that calls it again.
    void computeBounds() {
        boundsMin = {1, 1, 1}, boundsMax = {-1, -1, -1};
        if (vertices.empty()) return;
        boundsMin = boundsMax = vertices.front();
        for (const Vec3& v : vertices) {
            boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y), std::min(boundsMin.z, v.z)};
            boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y), std::max(boundsMax.z, v.z)};
        }
    }
};

}  // namespace engine
