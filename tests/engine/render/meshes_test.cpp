#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/outline.h"
#include "engine/render/render.h"

namespace engine {
namespace {

// Signed volume by the divergence theorem: positive only when the faces' cross products point out
// of the solid, and equal to the solid's volume only when the surface is closed.
float signedVolume(const Mesh& m) {
    // Summed in double, because the terms can be large, of both signs, and nearly cancel.
    double v = 0;
    // Written as t + 2 < size because size - 2 would wrap around for an empty mesh.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
        // The signed volume of the tetrahedron from the origin to this triangle. Faces turned
        // towards the origin count negative, so what lies outside the solid cancels out.
        v += Vec3::dot(a, Vec3::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

void expectWellFormed(const Mesh& m) {
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uvs.size(), m.vertices.size());
    ASSERT_TRUE(m.hasBounds()) << "the renderer skips a mesh out of view by its box";
    for (Vec3 v : m.vertices)
        EXPECT_TRUE(v.x >= m.boundsMin.x && v.y >= m.boundsMin.y && v.z >= m.boundsMin.z &&
                    v.x <= m.boundsMax.x && v.y <= m.boundsMax.y && v.z <= m.boundsMax.z);
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        ASSERT_LT(std::max({ia, ib, ic}), m.vertices.size());
        Vec3 n = Vec3::cross(m.vertices[ib] - m.vertices[ia], m.vertices[ic] - m.vertices[ia]).normalized();
        EXPECT_NEAR(Vec3::dot(n, m.normals[ia]), 1.0f, 1e-4f)
            << "stored normal matches the face at triangle " << t / 3;
    }
}

struct ShapeCase {
    const char* name;
    // A function rather than a mesh, so the shape is built when its test runs, not when the cases
    // are registered.
    std::function<std::shared_ptr<Mesh>()> make;
    float volume;  // exact, or 0 when only the sign is known (shapes made of overlapping parts)
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, ClosedAndWoundOutward) {
    std::shared_ptr<Mesh> m = GetParam().make();
    ASSERT_GT(m->triangleCount(), 0u);
    expectWellFormed(*m);
    float v = signedVolume(*m);
    if (GetParam().volume > 0)
        EXPECT_NEAR(v, GetParam().volume, GetParam().volume * 1e-4f);
    else
        EXPECT_GT(v, 0.0f);
}

// About 2.598. The cylinder case multiplies it by the height 2, giving about 5.196.
const float kHexagonArea = 3 * std::sqrt(3.0f) / 2;  // unit radius, six segments

std::shared_ptr<Mesh> built(const std::function<void(MeshBuilder&)>& add) {
    MeshBuilder b("Built");
    add(b);
    return b.done();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                      return makeBox({2, 3, 4});
                  },
                  24},
        ShapeCase{"Cylinder", [] { return makeCylinder(1, 2, 6); }, kHexagonArea * 2},
        ShapeCase{"ExtrudedSquareCounterClockwise",
                  [] {
                      return makeExtrusion({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 3);
                  },
                  12},
        ShapeCase{"ExtrudedSquareClockwise",
                  [] {
                      return makeExtrusion({{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 3);
                  },
                  12},
        // A terrain profile: flat, a hill, a gap down to a pit, closed 5 units below.
        ShapeCase{"ExtrudedTerrain",
                  [] {
                      return makeExtrusion({{0, -5},
                                            {20, -5},
                                            {20, 0},
                                            {15, 0},
                                            {14, -3},
                                            {12, -3},
                                            {11, 0},
                                            {8, 2},
                                            {6, 0},
                                            {0, 0}},
                                           4);
                  },
                  // 20 × 5 below the surface, plus the hill (triangle 6–8–11 high 2) minus the
                  // pit (trapezoid 11–15, width 4 at the top and 2 at the bottom, depth 3).
                  (100 + 0.5f * 5 * 2 - 0.5f * (4 + 2) * 3) * 4},
        // Annulus of hexagons, radii 1 and 2, one unit deep; and a hexagonal disc.
        ShapeCase{"Ring", [] { return built([](MeshBuilder& b) {
                                   b.ring({3, 1}, 1, 2, -0.5f, 0.5f, 6);
                               }); },
                  (4 - 1) * kHexagonArea},
        ShapeCase{"Disc", [] { return built([](MeshBuilder& b) { b.ring({}, 0, 1, 0, 2, 6); }); },
                  kHexagonArea * 2},
        ShapeCase{"TaperedRod",
                  [] { return built([](MeshBuilder& b) {
                           b.rod({0, 0, 0}, {1, 2, 3}, 0.3f, 0.1f, 7);
                       }); },
                  0},
        ShapeCase{"Ellipsoid",
                  [] { return built([](MeshBuilder& b) {
                           b.ellipsoid({1, 2, 3}, {0.5f, 1, 2});
                       }); }, 0},
        ShapeCase{"TurnedBox",
                  [] {
                      return built([](MeshBuilder& b) {
                          b.box({5, 0, 0}, {1, 2, 3}, Quat::euler(10, 20, 30));
                      });
                  },
                  6},
        // The driving buttons' plate: 2 × 1, corners of radius 0.25 in five chords each.
        ShapeCase{"RoundedPlate",
                  [] {
                      return makeExtrusion(roundedRectOutline({-1, -0.5f, 2, 1}, 0.25f, 6), 0.2f);
                  },
                  (2 - 4 * 0.0625f + 4 * 5 * 0.5f * 0.0625f * std::sin(18 * kDegToRad)) * 0.2f},
        ShapeCase{"Wheel", [] { return makeWheel(0.5f, 0.2f); }, 0},
        ShapeCase{"Water",
                  [] {
                      return makeWater({3, 2, 4}, {0.2f, 0.5f, 0.8f, 1});
                  },
                  24},
        ShapeCase{"Checker",
                  [] {
                      return makeChecker({0.3f, 0.8f, 4.6f}, 2, {0.1f, 0.1f, 0.1f, 1});
                  },
                  0.3f * 0.8f * 4.6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Meshes, ExtrusionOfTooFewPointsIsEmptyAndLogged) {
    log::Capture capture;
    std::shared_ptr<Mesh> m = makeExtrusion({{0, 0}, {1, 0}}, 1, "Ground");
    // Too few points still give a mesh object, with no triangles, not a null pointer.
    EXPECT_EQ(m->triangleCount(), 0u);
    EXPECT_TRUE(capture.contains("Ground"));
}

TEST(MeshBuilder, ColoursOnlyThePartsGivenAColour) {
    MeshBuilder plain("Plain");
    plain.box({}, {1, 1, 1});
    EXPECT_TRUE(plain.done()->colors.empty()) << "a mesh left white draws in the renderer's colour alone";

    MeshBuilder b("TwoTone");
    b.box({}, {1, 1, 1});
    b.color({1, 0, 0, 1});
    b.box({2, 0, 0}, {1, 1, 1});
    std::shared_ptr<Mesh> m = b.done();
    ASSERT_EQ(m->colors.size(), m->vertices.size());
    for (std::size_t i = 0; i < m->vertices.size(); ++i)
        EXPECT_EQ(m->colors[i], m->vertices[i].x > 1 ? (Color{1, 0, 0, 1}) : Color{}) << "vertex " << i;
}

// Each part wears its own area of the picture, stretched over the part alone, upright: the top of
// a side face takes the area's top row (pictures are stored top row first).
TEST(MeshBuilder, EachPartWearsItsAreaOfThePictureUpright) {
    const Rect left{0, 0, 0.5f, 1}, strip{0.9f, 0.1f, 0.05f, 0.8f};
    MeshBuilder b("Parts");
    b.textureArea(left);
    b.box({0, 0, 0}, {1, 1, 1});
    b.textureArea(strip);
    b.box({10, 5, 0}, {2, 4, 1});
    std::shared_ptr<Mesh> m = b.done();
    for (std::size_t i = 0; i < m->vertices.size(); ++i) {
        const Rect& area = i < 36 ? left : strip;
        const Vec2 uv = m->uvs[i];
        EXPECT_TRUE(uv.x >= area.x - 1e-6f && uv.x <= area.x + area.width + 1e-6f && uv.y >= area.y - 1e-6f &&
                    uv.y <= area.y + area.height + 1e-6f)
            << "vertex " << i << " at (" << uv.x << ", " << uv.y << ")";
        if (m->normals[i].z < -0.5f) {  // the face toward a side-view camera
            const float top = i < 36 ? 0.5f : 7.0f;
            if (m->vertices[i].y == top) {
                EXPECT_FLOAT_EQ(uv.y, area.y) << "vertex " << i;
            }
        }
    }
}

// The mesh a scene's renderer builds from its fields (`renderer` is the MeshRenderer's JSON).
std::shared_ptr<Mesh> rendererMesh(const std::string& renderer) {
    Engine e;
    registerRenderComponents(e.registry());
    buildFromJson(e, R"({"objects": [{"name": "Mesh", "components": [)" + renderer + "]}]}", "mesh.json",
                  e.newScene("mesh"));
    auto& mesh = *e.findOrNull("Mesh")->getComponent<MeshRenderer>();
    mesh.buildShape();
    return mesh.mesh;
}

// A vehicle paints its wheels' rims; the tyre stays rubber, and the sidewall marks that show the
// wheel turning stay light, on any rim (a colour tinting the whole wheel darkened the marks of a
// dark rim until they no longer showed).
TEST(Meshes, AWheelsPaintColoursItsRimAloneAndTheTyreAndMarksKeepTheirOwn) {
    const std::shared_ptr<Mesh> mesh = rendererMesh(
        R"({"type": "MeshRenderer", "shape": "Wheel", "size": [1, 1, 0.2], "paint": [0.2, 0.2, 0.22, 1]})");
    ASSERT_TRUE(mesh);
    const Mesh& m = *mesh;
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    const Color rim{0.2f, 0.2f, 0.22f, 1};
    int painted = 0, marks = 0;
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec3 v = m.vertices[i];
        const float r = std::hypot(v.x, v.y);
        const Color c = m.colors[i];
        if (c == rim) {
            ++painted;
            EXPECT_TRUE(r > 0.5f * 0.65f && r < 0.5f * 0.75f)
                << "painted vertex " << i << " off the rim at " << r;
        } else if (r > 0.5f * 0.76f && std::abs(v.z) > 0.1005f) {  // out on a sidewall
            EXPECT_GT(c.r, 0.8f) << "a sidewall mark at vertex " << i << " is dark";
            ++marks;
        }
        if (r > 0.5f * 0.95f) {
            EXPECT_LT(c.r, 0.2f) << "the tread at vertex " << i << " is not rubber";
        }
    }
    EXPECT_GT(painted, 0);
    EXPECT_GT(marks, 0);
}

float lightness(Color c) {
    return c.r + c.g + c.b;
}

// A pool painted in its water's colour: a surface lighter than the water, a bright line along the
// front edge, and below it a front that darkens and clouds over towards the bottom.
TEST(Meshes, WaterDarkensAndCloudsOverWithDepthUnderABrightLine) {
    const std::shared_ptr<Mesh> mesh = rendererMesh(
        R"({"type": "MeshRenderer", "shape": "Water", "size": [3, 2, 4], "paint": [0.2, 0.5, 0.8, 1]})");
    ASSERT_TRUE(mesh);
    const Mesh& m = *mesh;
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    const Color water{0.2f, 0.5f, 0.8f, 1};
    std::map<float, Color> front;  // by height, top down
    for (std::size_t i = 0; i < m.vertices.size(); i += 3) {
        const Color c = m.colors[i];
        if (m.normals[i].y > 0.5f) {
            EXPECT_GT(lightness(c), lightness(water) + 0.2f) << "the surface at vertex " << i;
            EXPECT_GE(c.a, 0.8f);
        }
        if (m.normals[i].z < -0.5f) {
            const float top = std::max({m.vertices[i].y, m.vertices[i + 1].y, m.vertices[i + 2].y});
            front[-top] = c;
        }
    }
    ASSERT_GE(front.size(), 4u) << "the line and bands below it";
    const Color line = front.begin()->second;
    EXPECT_GT(lightness(line), 2.7f) << "nearly white";
    Color above = std::next(front.begin())->second;
    EXPECT_LT(lightness(above), lightness(line) - 0.5f);
    // Each band a little darker and cloudier than the one above, too little to show as a stripe.
    const float step = 1.5f / 255;
    for (auto it = std::next(front.begin(), 2); it != front.end(); ++it) {
        const Color& c = it->second;
        EXPECT_LT(lightness(c), lightness(above)) << "at height " << -it->first;
        EXPECT_GT(c.a, above.a) << "at height " << -it->first;
        for (float change : {c.r - above.r, c.g - above.g, c.b - above.b, c.a - above.a})
            EXPECT_LE(std::abs(change), step) << "at height " << -it->first;
        above = c;
    }
    EXPECT_LT(lightness(above), 0.6f * lightness(water)) << "dark at the bottom";
}

// The finish banner: both sides along x are the same board of squares, each square's neighbours
// in the other colour, the squares as tall as the banner over the rows asked for.
TEST(Meshes, ACheckerAlternatesDarkAndWhiteSquaresOnBothSides) {
    const std::shared_ptr<Mesh> mesh = rendererMesh(
        R"({"type": "MeshRenderer", "shape": "Checker", "size": [0.3, 0.8, 4.6], "segments": 2,
            "paint": [0.1, 0.1, 0.1, 1]})");
    ASSERT_TRUE(mesh);
    const Mesh& m = *mesh;
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    const Color dark{0.1f, 0.1f, 0.1f, 1}, white{1, 1, 1, 1};
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        std::map<std::pair<int, int>, Color> squares;  // by row and column, from the bottom front
        for (std::size_t i = 0; i < m.vertices.size(); i += 3) {
            if (std::abs(m.normals[i].x) < 0.5f) {
                EXPECT_EQ(m.colors[i], white) << "the other faces";
            } else if (m.normals[i].x * side > 0.5f) {
                const Vec3 middle = (m.vertices[i] + m.vertices[i + 1] + m.vertices[i + 2]) * (1.0f / 3);
                const int row = static_cast<int>(std::floor((middle.y + 0.4f) / 0.4f));
                const int column = static_cast<int>(std::floor((middle.z + 2.3f) / (4.6f / 12)));
                squares[std::pair{row, column}] = m.colors[i];
            }
        }
        ASSERT_EQ(squares.size(), 2u * 12) << "two rows of squares as tall as wide, near enough";
        for (const auto& [at, colour] : squares) {
            EXPECT_TRUE(colour == dark || colour == white);
            for (const auto& next :
                 {std::pair{at.first + 1, at.second}, std::pair{at.first, at.second + 1}}) {
                const auto beside = squares.find(next);
                if (beside == squares.end()) continue;
                EXPECT_NE(beside->second, colour) << at.first << ", " << at.second;
            }
        }
        const Color corner = squares[std::pair{0, 0}];
        EXPECT_EQ(corner, dark) << "both sides start from the same corner";
    }
}

// The finish's light: its sides face out and fade from the renderer's colour at the foot to clear
// at the top.
TEST(Meshes, AGlowFadesFromItsFootToClearAtItsTop) {
    const std::shared_ptr<Mesh> mesh =
        rendererMesh(R"({"type": "MeshRenderer", "shape": "Glow", "size": [0.4, 6, 4]})");
    ASSERT_TRUE(mesh);
    const Mesh& m = *mesh;
    expectWellFormed(m);
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    std::map<float, float> alphaByHeight;  // by the foot of each band
    for (std::size_t i = 0; i < m.vertices.size(); i += 3) {
        const Vec3 middle = (m.vertices[i] + m.vertices[i + 1] + m.vertices[i + 2]) * (1.0f / 3);
        EXPECT_GT(Vec3::dot(m.normals[i], {middle.x, 0, middle.z}), 0) << "faces out at vertex " << i;
        EXPECT_LT(std::abs(m.normals[i].y), 1e-4f) << "sides only";
        alphaByHeight[std::min({m.vertices[i].y, m.vertices[i + 1].y, m.vertices[i + 2].y})] = m.colors[i].a;
    }
    ASSERT_GE(alphaByHeight.size(), 6u);
    EXPECT_GT(alphaByHeight.begin()->second, 0.8f);
    EXPECT_LT(alphaByHeight.rbegin()->second, 0.05f);
    for (auto it = std::next(alphaByHeight.begin()); it != alphaByHeight.end(); ++it)
        EXPECT_LT(it->second, std::prev(it)->second) << "at height " << it->first;
}

}  // namespace
}  // namespace engine
