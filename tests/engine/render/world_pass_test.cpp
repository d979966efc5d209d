#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace engine {
namespace {

// A mesh's box, in the view space of the camera that draws it (x right, y up, z forward).
struct BoxCase {
    const char* name;
    Vec3 lo, hi;  ///< lo beyond hi: a box never found
    bool drawn;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

struct CameraSetup {
    const char* name;
    bool orthographic;
    Vec3 position, euler;
};
const CameraSetup kCameras[] = {
    {"perspective", false, {0, 0, -10}, {0, 0, 0}},
    {"orthographic", true, {0, 0, -10}, {0, 0, 0}},
    {"from behind", false, {0, 0, 10}, {0, 180, 0}},
};

class MeshBox : public ::testing::TestWithParam<BoxCase> {};

// Whether a mesh is drawn is decided by its box alone, here kept apart from its one triangle, which
// is always in view: a box wholly beyond an edge of the view skips the mesh, one that only reaches
// into it (its centre outside) draws the mesh, and so does a box never found.
TEST_P(MeshBox, SkipsTheMeshOnlyWhenWhollyOutOfView) {
    const BoxCase& c = GetParam();
    constexpr int kSize = 160;
    for (const CameraSetup& setup : kCameras) {
        SCOPED_TRACE(setup.name);
        Engine engine;
        Render& render = engine.emplace<Render>(Backend::Offscreen, kSize, kSize);
        Scene& scene = engine.newScene("boxes");
        Object& eye = scene.createObject("Cam");
        eye.transform().setPosition(setup.position);
        eye.transform().setEulerAngles(setup.euler);
        Camera& camera = eye.addComponent<Camera>();
        camera.orthographic = setup.orthographic;
        camera.drawsBackFaces = setup.euler.y != 0;
        camera.farClip = 100;
        camera.backgroundColor = {0, 0, 0, 1};
        const Transform& view = eye.transform();

        auto mesh = std::make_shared<Mesh>("Box");
        for (Vec3 v : {Vec3{-1, -1, 10}, Vec3{0, 1, 10}, Vec3{1, -1, 10}})
            mesh->vertices.push_back(view.transformPoint(v));
        mesh->indices = {0, 1, 2};
        if (c.lo.x <= c.hi.x) {
            Mesh corners("Corners");
            for (int k = 0; k < 8; ++k)
                corners.vertices.push_back(view.transformPoint(
                    {k & 1 ? c.hi.x : c.lo.x, k & 2 ? c.hi.y : c.lo.y, k & 4 ? c.hi.z : c.lo.z}));
            corners.computeBounds();
            mesh->boundsMin = corners.boundsMin;
            mesh->boundsMax = corners.boundsMax;
        }
        MeshRenderer& shown = scene.createObject("Box").addComponent<MeshRenderer>();
        shown.mesh = mesh;
        shown.color = {1, 1, 1, 1};

        engine.frame(1.0f / 60);
        EXPECT_EQ(render.capture()->pixel(kSize / 2, kSize / 2).r > 0.5f, c.drawn);
    }
}

INSTANTIATE_TEST_SUITE_P(WorldPass, MeshBox,
                         ::testing::Values(BoxCase{"InView", {-1, -1, 9}, {1, 1, 11}, true},
                                           BoxCase{"NeverFound", {1, 1, 1}, {-1, -1, -1}, true},
                                           BoxCase{"OverTheLeftEdge", {-20, -1, 9}, {-4, 1, 11}, true},
                                           BoxCase{"OverTheTopRightCorner", {4, 4, 9}, {20, 20, 11}, true},
                                           BoxCase{"ThroughTheNearPlane", {-1, -1, -20}, {1, 1, 11}, true},
                                           BoxCase{"Left", {-20, -1, 9}, {-7, 1, 11}, false},
                                           BoxCase{"Right", {7, -1, 9}, {20, 1, 11}, false},
                                           BoxCase{"Below", {-1, -20, 9}, {1, -7, 11}, false},
                                           BoxCase{"Above", {-1, 7, 9}, {1, 20, 11}, false},
                                           BoxCase{"BehindTheCamera", {-1, -1, -20}, {1, 1, 0.2f}, false},
                                           BoxCase{"BeyondTheFarPlane", {-1, -1, 101}, {1, 1, 120}, false}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine
