/*
 * Loads the demo scene offscreen and follows it through loading, one drawn frame and a tap on the
 * pause button. The steps share one engine and depend on their order: the ground's mesh is checked
 * as absent before the frame that builds it, and the screenshot is taken after that frame.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_scene.h"

namespace engine {
namespace {

TEST(DemoScene, LoadsAndDrawsEveryPart) {
    Engine engine;
    // Capturing starts before the load, so a message logged while the scene is being read fails
    // the check below.
    log::Capture capture;
    Render& render = testing::loadDemo(engine, Backend::Offscreen, 640, 360);
    ASSERT_FALSE(engine.failed()) << engine.failure();
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;

    ASSERT_NE(render.mainCamera(), nullptr);
    EXPECT_TRUE(render.fog().enabled);
    Object* controls = engine.find("UICamera(Controls)");
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->getComponent<Camera>()->orthographic);
    EXPECT_EQ(render.cameras().back(), controls->getComponent<Camera>());
    const MeshRenderer& ground = *engine.find("Ground")->getComponent<MeshRenderer>();
    EXPECT_EQ(ground.mesh, nullptr) << "built shapes wait until they are drawn";
    EXPECT_EQ(engine.find("Title")->getComponent<TextMesh>()->text, "RIDGELINE");
    EXPECT_NEAR(engine.find("Loadbar")->getComponent<Image>()->fillAmount, 0.42f, 1e-6f);

    engine.frame(1.0f / 60);
    ASSERT_NE(ground.mesh, nullptr);
    EXPECT_GT(ground.mesh->triangleCount(), 20u);
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "demo.png";
    EXPECT_TRUE(render.saveScreenshot(file));

    // The pause button's scene listener shows the pause page.
    Ui& ui = *engine.find<Ui>();
    // The screen is 640 × 360 here, so a corner beyond (320, 180) puts the button in the upper
    // right quarter.
    Rect pause = engine.find("PauseButton")->getComponent<Image>()->screenRect();
    EXPECT_GT(pause.x, 320);
    EXPECT_GT(pause.y, 180);
    ui.handleContact({ContactEvent::Kind::Down, 0, pause.center()});
    ui.handleContact({ContactEvent::Kind::Up, 0, pause.center()});
    Object* page = engine.activeScene().findPath("Canvas/PausePage");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->activeSelf());
}

}  // namespace
}  // namespace engine
