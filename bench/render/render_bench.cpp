#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "demo_scene.h"

namespace engine {
namespace {

// One frame of the demo scene (ground, fogged hills, bike and rider, 3D text, the controls camera
// and the canvas) at 1280 × 720 on the CPU software renderer that screenshots use.
void BM_DemoFrameOffscreen(benchmark::State& state) {
    Engine engine;
    testing::loadDemo(engine, Backend::Offscreen, 1280, 720);
    for (auto _ : state) engine.frame(1.0f / 60);
}
BENCHMARK(BM_DemoFrameOffscreen)->Unit(benchmark::kMillisecond);

// Without fog every triangle has one colour, which the software renderer fills faster than
// colours that vary across a triangle: the difference is what per-vertex fog costs.
void BM_DemoFrameOffscreenNoFog(benchmark::State& state) {
    Engine engine;
    testing::loadDemo(engine, Backend::Offscreen, 1280, 720).fog().enabled = false;
    for (auto _ : state) engine.frame(1.0f / 60);
}
BENCHMARK(BM_DemoFrameOffscreenNoFog)->Unit(benchmark::kMillisecond);

// The same frame with the level camera's sky (gradient, sun, two ranges of silhouettes) instead of
// a plain background: the difference is what the sky costs.
void BM_DemoFrameOffscreenSky(benchmark::State& state) {
    Engine engine;
    Render& render = testing::loadDemo(engine, Backend::Offscreen, 1280, 720);
    render.mainCamera()->clearFlags = ClearFlags::Sky;
    for (auto _ : state) engine.frame(1.0f / 60);
}
BENCHMARK(BM_DemoFrameOffscreenSky)->Unit(benchmark::kMillisecond);

// The same frame on the null backend: what headless runs pay for rendering (layout only).
void BM_DemoFrameNull(benchmark::State& state) {
    Engine engine;
    testing::loadDemo(engine, Backend::Null, 1280, 720);
    for (auto _ : state) engine.frame(1.0f / 60);
}
BENCHMARK(BM_DemoFrameNull)->Unit(benchmark::kMicrosecond);

// A launch's first picture: the window opened and the loading screen shown in it (skipped without
// a display). On a machine without a GPU the CPU draws it; SDL_RENDER_DRIVER=opengl measures
// Mesa's GL there instead (its libraries stay loaded after the first window, which a launch pays
// for too). SDL's video subsystem is started once, outside the timing, as a launch starts it
// once: started again it costs more each time.
void BM_WindowFirstFrame(benchmark::State& state) {
    if ((!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ||
        SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        Render render(RenderSettings{.backend = Backend::Window, .vsync = true});
        if (render.backend() != Backend::Window) {
            state.SkipWithError("no window");
            return;
        }
        render.drawPlainFrame({0.07f, 0.09f, 0.16f, 1});
    }
}
BENCHMARK(BM_WindowFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sky's gradient in bands four rows high over a 1920 x 1080 window, drawn ten times a frame
// (skipped without a display). SDL_RENDER_DRIVER=opengl measures Mesa's GL; its drawing threads'
// time shows in the process's CPU time.
void BM_WindowGradient(benchmark::State& state) {
    if ((!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ||
        SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    constexpr int kWidth = 1920, kHeight = 1080;
    Render render(RenderSettings{.backend = Backend::Window, .width = kWidth, .height = kHeight});
    if (!render.painter() || render.painter()->raster()) {
        state.SkipWithError("no GPU renderer");
        return;
    }
    std::vector<Fill> bands;
    const Color horizon{0.8f, 0.85f, 0.9f, 1}, top{0.2f, 0.4f, 0.8f, 1};
    for (int y = 0; y < kHeight; y += 4)
        bands.push_back({{0, static_cast<float>(y), kWidth, 4},
                         Color::lerp(horizon, top, std::sqrt(static_cast<float>(y) / kHeight))});
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) render.painter()->fill(bands);
        benchmark::DoNotOptimize(render.capture());
    }
}
BENCHMARK(BM_WindowGradient)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace engine
