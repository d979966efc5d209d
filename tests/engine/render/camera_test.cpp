/*
 * Checks how the camera maps between world and screen, and how the renderer lists its cameras, all
 * on the null backend so no window is needed. The parameterised tests take each view in turn,
 * build a camera from it through the fixture, and send points to the screen and back. The plain
 * tests at the end build their own engine, since they change the screen size, camera depths or
 * enabled state as they go.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace engine {
namespace {

struct CameraCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    Vec2 viewportPosition;
    Vec2 viewportSize;
};

class CameraTest : public ::testing::TestWithParam<CameraCase> {
protected:
    Engine engine;
    // Members initialise in declaration order, so the engine must stay above the two references
    // obtained from it.
    Render& render = engine.emplace<Render>(Backend::Null, 1280, 720);
    Scene& scene = engine.newScene("camera");

    Camera& makeCamera(const CameraCase& c) {
        Object& o = scene.createObject("Cam");
        o.transform().setPosition(c.position);
        o.transform().setEulerAngles(c.euler);
        Camera& cam = o.addComponent<Camera>();
        cam.orthographic = c.orthographic;
        cam.orthographicSize = 4;
        cam.fieldOfView = 50;
        cam.viewportPosition = c.viewportPosition;
        cam.viewportSize = c.viewportSize;
        return cam;
    }
};

// Projects p onto the ray's line, which gives a true distance only while the direction has unit
// length. A point behind the origin isn't rejected here, so the caller checks the sign itself.
float distanceToRay(const Ray& ray, Vec3 p) {
    float along = Vec3::dot(p - ray.origin, ray.direction);
    return Vec3::distance(ray.at(along), p);
}

// The ray through a point's projection passes through the point: this is what lets a touch on a
// button drawn by the controls camera hit that button's collider.
TEST_P(CameraTest, RayThroughProjectedPointPassesThroughIt) {
    Camera& cam = makeCamera(GetParam());
    const Vec3 points[] = {{0, 0, 8}, {1.5f, -0.7f, 12}, {-3, 2, 5}, {0.2f, 0.1f, 30}};
    for (Vec3 local : points) {
        // The points are in the camera's own space, so local.z is the depth expected in screen.z
        // however the camera is placed or turned.
        Vec3 p = cam.transform().transformPoint(local);
        Vec3 screen = cam.worldToScreenPoint(p);
        EXPECT_NEAR(screen.z, local.z, 1e-3f);
        Ray ray = cam.screenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
        EXPECT_NEAR(distanceToRay(ray, p), 0.0f, 1e-3f)
            << "point " << local.x << "," << local.y << "," << local.z;
        EXPECT_GT(Vec3::dot(p - ray.origin, ray.direction), 0.0f) << "the point lies ahead of the ray";
        Vec3 back = cam.screenToWorldPoint(screen);
        EXPECT_NEAR(Vec3::distance(back, p), 0.0f, 1e-3f);
    }
}

TEST_P(CameraTest, ForwardPointShowsAtViewportCentre) {
    Camera& cam = makeCamera(GetParam());
    // The distance of 10 doesn't matter to the result: any point straight ahead lies on the view's
    // axis.
    Vec3 screen = cam.worldToScreenPoint(cam.transform().position() + cam.transform().forward() * 10);
    Rect r = cam.pixelRect();
    EXPECT_NEAR(screen.x, r.center().x, 1e-2f);
    EXPECT_NEAR(screen.y, r.center().y, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraTest,
    ::testing::Values(
        CameraCase{"Perspective", false, {0, 1, -10}, {0, 0, 0}, {0, 0}, {1, 1}},
        CameraCase{"PerspectiveTurned", false, {3, -2, 4}, {20, 130, 10}, {0, 0}, {1, 1}},
        CameraCase{"Orthographic", true, {0, 0, -10}, {0, 0, 0}, {0, 0}, {1, 1}},
        CameraCase{"OrthographicTurnedViewport", true, {5, 5, 5}, {-15, 40, 0}, {0.5f, 0.25f}, {0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, OrthographicExtentsFollowSizeAndScreenAspect) {
    Engine engine;
    Render& render = engine.emplace<Render>(Backend::Null, 1280, 720);
    Scene& scene = engine.newScene("ortho");
    Camera& cam = scene.createObject("Cam").addComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    EXPECT_NEAR(cam.aspect(), 16.0f / 9.0f, 1e-6f);
    // The top-right corner of the view is size × aspect across and size up.
    Vec3 corner = cam.worldToScreenPoint({5 * 16.0f / 9.0f, 5, 3});
    EXPECT_NEAR(corner.x, 1280, 1e-2f);
    // Screen y grows upwards: the top edge is at 720, not 0.
    EXPECT_NEAR(corner.y, 720, 1e-2f);

    render.setScreenSize(1000, 500);
    EXPECT_NEAR(cam.aspect(), 2.0f, 1e-6f);
    // Half of the 1000 pixel width over the full 500 height gives 500 / 500 = 1.
    cam.viewportSize = {0.5f, 1};
    EXPECT_NEAR(cam.aspect(), 1.0f, 1e-6f);
}

TEST(Camera, RenderListsEnabledCamerasByDepthAndFindsTheMainOne) {
    Engine engine;
    Render& render = engine.emplace<Render>(Backend::Null);
    Scene& scene = engine.newScene("cams");
    Camera& ui = scene.createObject("UI").addComponent<Camera>();
    ui.depth = 5;
    Object& mainObject = scene.createObject("Main");
    mainObject.setTag("MainCamera");
    Camera& main = mainObject.addComponent<Camera>();
    Camera& back = scene.createObject("Back").addComponent<Camera>();
    back.depth = -1;
    // Created as UI, Main, Back but listed by rising depth, with main's untouched depth falling
    // between -1 and 5.
    EXPECT_EQ(render.cameras(), (std::vector<Camera*>{&back, &main, &ui}));
    EXPECT_EQ(render.mainCamera(), &main);

    main.setEnabled(false);
    EXPECT_EQ(render.cameras(), (std::vector<Camera*>{&back, &ui}));
    // No other enabled camera stands in for the disabled one.
    EXPECT_EQ(render.mainCamera(), nullptr);
    mainObject.setActive(true);
    main.setEnabled(true);
    EXPECT_EQ(render.mainCamera(), &main);
    engine.destroy(ui.object());
    // The list is checked only after a frame has run, so removal at the destroy call itself isn't
    // required.
    engine.frame(1.0f / 60);
    EXPECT_EQ(render.cameras(), (std::vector<Camera*>{&back, &main}));
    // A new depth reorders the list without a frame in between.
    back.depth = 10;
    EXPECT_EQ(render.cameras(), (std::vector<Camera*>{&main, &back}));
}

TEST(Camera, NullBackendKnowsItsSizeButSavesNoScreenshot) {
    Engine engine;
    Render& render = engine.emplace<Render>(Backend::Null, 800, 600);
    EXPECT_EQ(render.screenWidth(), 800);
    EXPECT_EQ(render.screenHeight(), 600);
    // Must exist before the screenshot call to catch the message it logs.
    log::Capture capture;
    EXPECT_FALSE(render.saveScreenshot(::testing::TempDir() + "/none.png"));
    EXPECT_TRUE(capture.contains("null backend"));
}

}  // namespace
}  // namespace engine
