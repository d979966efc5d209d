// What a drawn frame of a level costs: level 1 ridden on its own script until the camera follows
// the bike, then one frame per iteration (the ride goes on, so the picture moves as in play).
//
// BM_LevelFrameOffscreen draws on the CPU into memory, as screenshots and windows on a machine
// without a GPU do, at 1280 × 720. Arg 1 draws the level cameras' sky, arg 0 clears them to their
// background colour instead: the difference is what the sky costs in a real level.
// BM_LevelFrameWindow draws into a window as the game does, presents included, at width × height
// (skipped without a display): with SDL's GPU renderer, or on the CPU on a machine without a GPU.
// SDL_RENDER_DRIVER=opengl measures Mesa's software OpenGL there (LP_NUM_THREADS sets its
// threads); SDL_RENDER_DRIVER=software the CPU path on any machine.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/render/render.h"
#include "game_world.h"

namespace {

/// Rides level 1 until its camera follows the bike; false (with the reason given to `state`)
/// when the ride could not start.
bool rideIntoLevel(fixtures::GameWorld& world, benchmark::State& state) {
    std::ifstream file(std::string(RIDGELINE_CONTENT_DIR) + "/levels/inputs/level01.txt");
    std::stringstream script;
    script << file.rdbuf();
    if (!world.rideLevel(1, script.str())) {
        state.SkipWithError("level 1 refused its script");
        return false;
    }
    world.run(11);
    return true;
}

void BM_LevelFrameOffscreen(benchmark::State& state) {
    fixtures::GameWorld world({}, true);
    if (!rideIntoLevel(world, state)) return;
    if (state.range(0) == 0)
        for (engine::Camera* camera : world.engine().find<engine::Render>()->cameras())
            if (camera->clearFlags == engine::ClearFlags::Sky)
                camera->clearFlags = engine::ClearFlags::SolidColor;
    for (auto _ : state) world.frame();
}
BENCHMARK(BM_LevelFrameOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LevelFrameWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    fixtures::GameWorld world(fixtures::GameWorld::Screen{true, static_cast<int>(state.range(0)),
                                                          static_cast<int>(state.range(1))});
    if (world.engine().find<engine::Render>()->backend() != engine::Backend::Window) {
        state.SkipWithError("no window");
        return;
    }
    if (!rideIntoLevel(world, state)) return;
    for (auto _ : state) world.frame();
}
BENCHMARK(BM_LevelFrameWindow)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
