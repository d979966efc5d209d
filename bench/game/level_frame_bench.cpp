// What a drawn frame of a level costs: level 1 ridden on its own script until the camera follows
// the bike, then one frame per iteration (the ride goes on, so the picture moves as in play). The
// ride is started again before it reaches its finish, so every frame measured is one of riding.
//
// BM_LevelFrameOffscreen draws on the CPU into memory, as screenshots and windows on a machine
// without a GPU do, at 1280 × 720. Arg 1 draws the level cameras' sky, arg 0 clears them to their
// background colour instead: the difference is what the sky costs in a real level.
// BM_LevelFrameWindow draws into a window as the game does, presents included, at width × height
// (skipped without a display): with SDL's GPU renderer, or on the CPU on a machine without a GPU.
// SDL_RENDER_DRIVER=opengl measures Mesa's software OpenGL there (LP_NUM_THREADS sets its
// threads); SDL_RENDER_DRIVER=software the CPU path on any machine. Its CPU time is the whole
// process's, the driver's drawing threads included: on a busy machine a steadier figure than the
// time it takes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/render/render.h"
#include "game_world.h"

namespace {

// Frames measured from a start of the ride: level 1's ride reaches its finish about two seconds
// after the camera takes over.
constexpr int kRideFrames = 90;

/// Rides level 1, drawing nothing, until its camera follows the bike; without `sky` the cameras
/// that draw one clear to their background colour instead. False (with the reason given to
/// `state`) when the ride could not start.
bool rideIntoLevel(fixtures::GameWorld& world, benchmark::State& state, bool sky) {
    std::ifstream file(std::string(RIDGELINE_CONTENT_DIR) + "/levels/inputs/level01.txt");
    std::stringstream script;
    script << file.rdbuf();
    if (!world.rideLevel(1, script.str())) {
        state.SkipWithError("level 1 refused its script");
        return false;
    }
    engine::Render& render = *world.engine().find<engine::Render>();
    render.setPaused(true);
    world.run(11);
    render.setPaused(false);
    if (!sky)
        for (engine::Camera* camera : render.cameras())
            if (camera->clearFlags == engine::ClearFlags::Sky)
                camera->clearFlags = engine::ClearFlags::SolidColor;
    return true;
}

/// One drawn frame per iteration, the ride started again every kRideFrames frames.
void rideFrames(fixtures::GameWorld& world, benchmark::State& state, bool sky = true) {
    if (!rideIntoLevel(world, state, sky)) return;
    int frames = 0;
    for (auto _ : state) {
        if (++frames > kRideFrames) {
            state.PauseTiming();
            rideIntoLevel(world, state, sky);
            frames = 1;
            state.ResumeTiming();
        }
        world.frame();
    }
}

void BM_LevelFrameOffscreen(benchmark::State& state) {
    fixtures::GameWorld world({}, true);
    rideFrames(world, state, state.range(0) != 0);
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
    rideFrames(world, state);
}
BENCHMARK(BM_LevelFrameWindow)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
