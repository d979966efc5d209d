#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "video_leak_pause.h"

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

// A floor running away from the camera, its picture one dark stripe along it. The picture is laid
// linearly across each screen triangle, so triangles spanning much depth are halved until the
// stripe keeps near its true line, which perspective leaves straight: within a pixel on the CPU
// raster, and a few on a GPU renderer, which pays by the triangle as well.
TEST(WorldPass, APictureSeenInPerspectiveStaysNearItsStraightLine) {
    [[maybe_unused]] VideoLeakPause leakPause;
    constexpr int kWidth = 320, kHeight = 240;
    constexpr float kFloorY = -1, kNear = 2.5f, kFar = 12, kHalfWidth = 2;
    constexpr int kStripe = 48;  // of the picture's 64 columns, two wide
    auto picture = Texture::solid("stripe", 64, 4, {1, 1, 1, 1});
    for (int y = 0; y < picture->height(); ++y)
        for (int x = kStripe; x < kStripe + 2; ++x) picture->setPixel(x, y, {0, 0, 0, 1});
    const float stripeX = -kHalfWidth + 2 * kHalfWidth * (kStripe + 1) / 64.0f;
    struct Case {
        const char* what;
        Backend backend;
        float slack;  ///< pixels the stripe's middle may stray from its line (half a pixel of it rounding)
    } const cases[] = {{"CPU raster", Backend::Offscreen, 1.25f}, {"OpenGL", Backend::Window, 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        // Asked for by name: on a machine without a GPU device a window would draw on the CPU.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        Render& render = engine.emplace<Render>(RenderSettings{c.backend, kWidth, kHeight});
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        if (c.backend == Backend::Window && (!render.painter() || render.painter()->raster())) {
            GTEST_LOG_(INFO) << "no OpenGL renderer";
            continue;
        }
        Scene& scene = engine.newScene("floor");
        Camera& camera = scene.createObject("Cam").addComponent<Camera>();
        camera.farClip = 100;
        camera.backgroundColor = {1, 1, 1, 1};
        auto mesh = std::make_shared<Mesh>("Floor");
        mesh->vertices = {{-kHalfWidth, kFloorY, kNear},
                          {kHalfWidth, kFloorY, kNear},
                          {kHalfWidth, kFloorY, kFar},
                          {-kHalfWidth, kFloorY, kFar}};
        mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        MeshRenderer& floor = scene.createObject("Floor").addComponent<MeshRenderer>();
        floor.mesh = mesh;
        floor.material = std::make_shared<Material>("Floor", Color{1, 1, 1, 1}, picture);
        engine.frame(1.0f / 60);
        const auto frame = render.capture();
        ASSERT_TRUE(frame);

        const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kDegToRad),
                    aspect = 1.0f * kWidth / kHeight;
        float worst = 0;
        int rows = 0;
        for (int row = 0; row < kHeight; ++row) {
            // The floor's depth at this row's centre, and where the stripe's middle lies there.
            const float ny = 2 * (kHeight - row - 0.5f) / kHeight - 1;
            if (ny >= 0) continue;
            const float depth = kFloorY / (ny * tanHalf);
            if (depth < kNear + 0.5f || depth > kFar - 0.5f) continue;
            const float expected = (stripeX / (depth * tanHalf * aspect) + 1) * 0.5f * kWidth;
            float ink = 0, inkX = 0;
            for (int x = 0; x < kWidth; ++x) {
                const float dark = frame->pixel(x, row).r < 0.5f ? 1.0f : 0.0f;
                ink += dark;
                inkX += dark * (x + 0.5f);
            }
            if (ink <= 0) continue;
            worst = std::max(worst, std::abs(inkX / ink - expected));
            ++rows;
        }
        EXPECT_GT(rows, kHeight / 6);  // the stripe runs over many rows
        EXPECT_LE(worst, c.slack);
    }
}

}  // namespace
}  // namespace engine
