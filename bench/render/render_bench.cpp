#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace engine
