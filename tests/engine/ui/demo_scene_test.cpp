#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "demo_scene.h"
#include "engine/render/painter.h"
#include "video_leak_pause.h"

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

// Screenshots are drawn on the CPU; a player with a GPU sees SDL's renderer draw the same
// triangles. The two pictures of the demo scene (3D world, fog, text, UI panels) agree but for a
// few pixels on edges and in text placed across pixel centres, where a GPU's rounding decides.
TEST(DemoScene, TheCpuFrameIsTheGpuRenderersPicture) {
    [[maybe_unused]] VideoLeakPause leakPause;
    constexpr int kWidth = 320, kHeight = 180;
    auto picture = [&](Backend backend) -> std::shared_ptr<Texture> {
        Engine engine;
        Render& render = testing::loadDemo(engine, backend, kWidth, kHeight);
        // A window that draws on the CPU has no GPU picture to compare.
        if (backend == Backend::Window && (!render.painter() || render.painter()->raster())) return nullptr;
        engine.frame(1.0f / 60);
        return render.capture();
    };
    // Asked for by name: on a machine without a GPU device a window would draw on the CPU.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    std::shared_ptr<Texture> gpu = picture(Backend::Window);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (!gpu) GTEST_SKIP() << "no OpenGL renderer on SDL's offscreen video driver";
    std::shared_ptr<Texture> cpu = picture(Backend::Offscreen);
    ASSERT_NE(cpu, nullptr);
    ASSERT_EQ(gpu->width(), kWidth);
    ASSERT_EQ(gpu->height(), kHeight);
    int far = 0;
    double total = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color a = gpu->pixel(x, y), b = cpu->pixel(x, y);
            const float d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
            total += d;
            far += d > 0.1f;
        }
    EXPECT_LT(far, kWidth * kHeight / 150) << "pixels that differ by more than a tenth";
    EXPECT_LT(total / (kWidth * kHeight), 0.01) << "mean difference";
}

}  // namespace
}  // namespace engine
