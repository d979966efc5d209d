/*
 * Builds ground meshes from surface outlines and checks them triangle by triangle, without drawing
 * a frame. The expected heights and areas are worked out from the outline alone, so the renderer's
 * output is compared with an independent calculation. Each mesh is reduced to triangle centres,
 * picture coordinates and normals; positions are tested at the centres and areas are summed from
 * the normals. A second test feeds outlines and a tile size that cannot be built and expects a
 * logged message and empty meshes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace engine {
namespace {

struct TerrainCase {
    // Also becomes the test's name through the generator below, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    std::vector<Vec2> surface;
    float bottom;
    // Distance below the surface over which the face picture runs from its top row, 1, down to 0;
    // anything deeper stays at 0.
    float faceDepth;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TerrainCase.
void PrintTo(const TerrainCase& c, std::ostream* os) {
    *os << c.name;
}

/// The surface's height at x (its first point at a vertical step).
float heightAt(const std::vector<Vec2>& s, float x) {
    // The second condition passes over zero-width segments, which would divide by zero. With
    // points (3, 0) and (3, 2), x = 3 is answered by the segment ending there, giving 0.
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (x <= s[i + 1].x && s[i + 1].x > s[i].x)
            return s[i].y + (s[i + 1].y - s[i].y) * (x - s[i].x) / (s[i + 1].x - s[i].x);
    return s.back().y;
}

/// Area between the surface and the foot.
float areaAbove(const std::vector<Vec2>& s, float bottom) {
    float area = 0;
    // Sums one trapezoid per segment; a vertical step has no width and adds nothing. For the hill
    // with its foot at -10: 4 * 11.5 + 6 * 10.5 = 109.
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        area += (s[i + 1].x - s[i].x) * ((s[i].y + s[i + 1].y) / 2 - bottom);
    return area;
}

float fraction(float x) {
    // Rounding down keeps the result in 0 to 1 left of the origin too: -5 / 6 gives about 0.17,
    // not -0.83.
    return x - std::floor(x);
}

struct Triangle {
    Vec3 centre;
    Vec2 uv;      ///< at the centre
    Vec3 normal;  ///< (b − a) × (c − a), as long as twice the area
};

// Uses EXPECT checks because GoogleTest's ASSERT macros need a function that returns void.
std::vector<Triangle> triangles(const Mesh& m) {
    EXPECT_EQ(m.uvs.size(), m.vertices.size());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    EXPECT_TRUE(m.hasBounds()) << "the renderer skips a mesh out of view by its box";
    for (Vec3 v : m.vertices)
        EXPECT_TRUE(v.x >= m.boundsMin.x && v.y >= m.boundsMin.y && v.z >= m.boundsMin.z &&
                    v.x <= m.boundsMax.x && v.y <= m.boundsMax.y && v.z <= m.boundsMax.z);
    std::vector<Triangle> out;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t i[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
        Triangle tri{{}, {}, {}};
        // Coordinates must stay within 0 to 1, so a mesh cannot repeat its picture by running past
        // 1; it has to be cut where a tile ends.
        for (std::uint32_t k : i) {
            EXPECT_GE(m.uvs[k].x, 0.0f);
            EXPECT_LE(m.uvs[k].x, 1.0f);
            EXPECT_GE(m.uvs[k].y, 0.0f);
            EXPECT_LE(m.uvs[k].y, 1.0f);
            tri.centre = tri.centre + m.vertices[k] * (1.0f / 3);
            tri.uv = tri.uv + m.uvs[k] * (1.0f / 3);
        }
        tri.normal = Vec3::cross(m.vertices[i[1]] - m.vertices[i[0]], m.vertices[i[2]] - m.vertices[i[0]]);
        out.push_back(tri);
    }
    return out;
}

class TerrainShape : public ::testing::TestWithParam<TerrainCase> {};

// The front face covers the solid from the surface down to the foot exactly once, the ends close
// it, the top spans the whole depth, every face points out (the back ones are culled), and both
// pictures repeat every tile along x with the face picture's top row on the riding surface.
TEST_P(TerrainShape, CoversTheSolidWithPicturesThatFollowTheSurface) {
    const TerrainCase& c = GetParam();
    constexpr float kTile = 6, kDepth = 4, kHalf = kDepth / 2;
    Engine e;
    TerrainRenderer& t = e.newScene("terrain").createObject("Ground").addComponent<TerrainRenderer>();
    t.surface = c.surface;
    t.bottom = c.bottom;
    t.depth = kDepth;
    t.tile = kTile;
    t.faceDepth = c.faceDepth;
    t.build();
    ASSERT_TRUE(t.faceMesh() && t.topMesh());
    const std::vector<Vec2>& s = c.surface;
    const float start = s.front().x, end = s.back().x;

    float front = 0, leftWall = 0, rightWall = 0;
    for (const Triangle& tri : triangles(*t.faceMesh())) {
        const Vec3 p = tri.centre;
        const float depthBelow = heightAt(s, p.x) - p.y;
        ASSERT_GE(depthBelow, -1e-4f) << "above the surface at x " << p.x;
        ASSERT_GE(p.y, c.bottom - 1e-4f) << "below the foot at x " << p.x;
        // The clamp bends this line at faceDepth, so a triangle reaching well across that depth
        // would average to a different row than its centre's.
        EXPECT_NEAR(tri.uv.y, std::max(0.0f, 1 - depthBelow / c.faceDepth), 0.005f)
            << "face picture row at x " << p.x << ", y " << p.y;
        if (std::fabs(p.z + kHalf) < 1e-4f) {
            EXPECT_LT(tri.normal.z, 0) << "the front faces the camera";
            EXPECT_NEAR(tri.uv.x, fraction(p.x / kTile), 1e-4f) << "picture column at x " << p.x;
            // Half the normal's z is the triangle's area in the front plane. A gap lowers the sum
            // and an overlap raises it.
            front += -tri.normal.z / 2;
        } else if (std::fabs(p.x - start) < 1e-4f && tri.normal.x < 0) {
            leftWall += -tri.normal.x / 2;
        } else if (std::fabs(p.x - end) < 1e-4f && tri.normal.x > 0) {
            rightWall += tri.normal.x / 2;
        } else {
            // A wall left inside the ground, such as at the vertical step, ends up here.
            ADD_FAILURE() << "a face triangle neither in front nor an outward end, at " << p.x << ", " << p.z;
        }
    }
    EXPECT_NEAR(front, areaAbove(s, c.bottom), 1e-3f);
    EXPECT_NEAR(leftWall, (s.front().y - c.bottom) * kDepth, 1e-3f);
    EXPECT_NEAR(rightWall, (s.back().y - c.bottom) * kDepth, 1e-3f);

    float top = 0;
    for (const Triangle& tri : triangles(*t.topMesh())) {
        const Vec3 p = tri.centre;
        EXPECT_NEAR(p.y, heightAt(s, p.x), 1e-4f) << "the top lies on the surface";
        EXPECT_GT(tri.normal.y, 0) << "the top faces up, at x " << p.x;
        EXPECT_NEAR(tri.uv.x, fraction(p.x / kTile), 1e-4f) << "picture column at x " << p.x;
        EXPECT_NEAR(tri.uv.y, (p.z + kHalf) / kDepth, 1e-4f) << "its first row is the front edge";
        // Half the normal's y is the area seen from above, so slopes do not change the total: the
        // hill gives 10 * 4 = 40.
        top += tri.normal.y / 2;
    }
    EXPECT_NEAR(top, (end - start) * kDepth, 1e-3f) << "seen from above, the top spans the run";
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, TerrainShape,
    ::testing::Values(TerrainCase{"FlatAcrossFourTiles", {{-5, 0}, {13, 0}}, -10, 9},
                      // The face picture's reach meets the foot between the peak and the end.
                      TerrainCase{"HillDownToTheFoot", {{0, 0}, {4, 3}, {10, -2}}, -10, 9},
                      TerrainCase{"ThinDeck", {{1, 1}, {7.5f, 1.5f}}, 0.6f, 0.4f},
                      TerrainCase{"VerticalStep", {{0, 0}, {3, 0}, {3, 2}, {8, 2}}, -4, 9}),
    [](const ::testing::TestParamInfo<TerrainCase>& info) { return std::string(info.param.name); });

TEST(TerrainRenderer, AnUnusableShapeDrawsNothingAndSaysWhy) {
    struct Case {
        const char* name;
        std::vector<Vec2> surface;
        float tile;
    };
    const Case cases[] = {
        {"one point", {{0, 0}}, 6},
        {"turning back", {{0, 0}, {4, 1}, {2, 2}}, 6},
        {"no tile", {{0, 0}, {4, 1}}, 0},
    };
    for (const Case& c : cases) {
        Engine e;
        TerrainRenderer& t = e.newScene("terrain").createObject("Ground").addComponent<TerrainRenderer>();
        t.surface = c.surface;
        t.tile = c.tile;
        log::Capture capture;
        t.build();
        EXPECT_TRUE(capture.contains("TerrainRenderer Ground")) << c.name;
        // A refused shape still has both meshes, only without triangles.
        ASSERT_TRUE(t.faceMesh() && t.topMesh()) << c.name;
        EXPECT_EQ(t.faceMesh()->triangleCount(), 0u) << c.name;
        EXPECT_EQ(t.topMesh()->triangleCount(), 0u) << c.name;
    }
}

}  // namespace
}  // namespace engine
