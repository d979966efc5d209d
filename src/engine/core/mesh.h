#pragma once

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

    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
