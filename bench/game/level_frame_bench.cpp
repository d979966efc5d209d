// What a drawn frame of a level costs on the CPU software renderer (the screenshot path and the
// window's fallback) at 1280 × 720: level 1 ridden on its own script until the camera follows
// the bike, then one frame per iteration. Arg 1 draws the level cameras' sky, arg 0 clears them to
// their background colour instead: the difference is what the sky costs in a real level.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/render/render.h"
#include "game_world.h"

namespace {

void BM_LevelFrameOffscreen(benchmark::State& state) {
    fixtures::GameWorld world({}, true);
    std::ifstream file(std::string(RIDGELINE_CONTENT_DIR) + "/levels/inputs/level01.txt");
    std::stringstream script;
    script << file.rdbuf();
    if (!world.rideLevel(1, script.str())) state.SkipWithError("level 1 refused its script");
    world.run(11);
    if (state.range(0) == 0)
        for (engine::Camera* camera : world.engine().find<engine::Render>()->cameras())
            if (camera->clearFlags == engine::ClearFlags::Sky)
                camera->clearFlags = engine::ClearFlags::SolidColor;
    for (auto _ : state) world.frame();
}
BENCHMARK(BM_LevelFrameOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
