// A mesh collider's shape is built without Bullet's own passes over the triangles: it must come
// out as Bullet's triangle mesh over the same triangles would, box and tree alike.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "world3d.h"

namespace engine::test {
namespace {

class BuiltShape : public MeshCollider3D {
public:
    using MeshCollider3D::buildShape;
};

struct MeshCase {
    const char* what;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    Vec3 scale{1, 1, 1};
};

void PrintTo(const MeshCase& c, std::ostream* out) {
    *out << c.what;
}

bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

class MeshShapeTest : public World3D, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(MeshShapeTest, IsBulletsOwnTriangleMesh) {
    const MeshCase& c = GetParam();
    auto mesh = std::make_shared<Mesh>("m");
    mesh->vertices = c.vertices;
    mesh->indices = c.indices;
    auto& collider = object("ground", {}).addComponent<BuiltShape>();
    collider.mesh = mesh;
    std::unique_ptr<btCollisionShape> built = collider.buildShape(c.scale, false);
    ASSERT_NE(built, nullptr);
    auto& ours = static_cast<btBvhTriangleMeshShape&>(*built);

    btTriangleMesh triangles;
    for (std::size_t t = 0; t + 2 < c.indices.size(); t += 3) {
        if (c.indices[t] >= c.vertices.size() || c.indices[t + 1] >= c.vertices.size() ||
            c.indices[t + 2] >= c.vertices.size())
            continue;
        auto corner = [&](std::size_t i) {
            Vec3 p = Vec3::scale(c.vertices[c.indices[i]], c.scale);
            return btVector3(p.x, p.y, p.z);
        };
        triangles.addTriangle(corner(t), corner(t + 1), corner(t + 2));
    }
    btBvhTriangleMeshShape bullets(&triangles, true);

    EXPECT_TRUE(sameBits(ours.getLocalAabbMin(), bullets.getLocalAabbMin())) << c.what;
    EXPECT_TRUE(sameBits(ours.getLocalAabbMax(), bullets.getLocalAabbMax())) << c.what;
    const auto& ourNodes = ours.getOptimizedBvh()->getQuantizedNodeArray();
    const auto& bulletNodes = bullets.getOptimizedBvh()->getQuantizedNodeArray();
    ASSERT_EQ(ourNodes.size(), bulletNodes.size()) << c.what;
    EXPECT_EQ(std::memcmp(&ourNodes[0], &bulletNodes[0], sizeof(ourNodes[0]) * ourNodes.size()), 0) << c.what;
}

// A ramp of two triangles and a slab's worth of faces; zeros of both signs on the box's faces,
// where the first vertex found decides the sign; a triangle indexing past the vertices is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshShapeTest,
    ::testing::Values(
        MeshCase{"ramp", {{0, 0, -1}, {4, 1, -1}, {4, 1, 1}, {0, 0, 1}}, {0, 1, 2, 0, 2, 3}, {2, 1, 3}},
        MeshCase{"signed zeros",
                 {{-0.0f, -0.0f, 0}, {0, 0, -0.0f}, {-2, -0.0f, 1}, {-0.0f, 0.0f, -0.0f}, {-3, -1, 0}},
                 {0, 1, 2, 3, 4, 0, 0, 3, 1}},
        MeshCase{"a triangle past the vertices",
                 {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 5}},
                 {0, 1, 2, 0, 2, 9, 0, 2, 3}},
        MeshCase{"many triangles",
                 [] {
                     std::vector<Vec3> v;
                     for (int i = 0; i < 60; ++i)
                         v.push_back({i * 0.7f, (i % 7) * 0.3f - 1, (i % 2) ? 3.0f : -3.0f});
                     return v;
                 }(),
                 [] {
                     std::vector<std::uint32_t> idx;
                     for (std::uint32_t i = 0; i + 2 < 60; ++i) idx.insert(idx.end(), {i, i + 1, i + 2});
                     return idx;
                 }()}),
    [](const ::testing::TestParamInfo<MeshCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace engine::test
