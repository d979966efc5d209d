// What a restart and a launch cost the game before the window shows them: a reload of the
// in-game scene half a second into an attempt, up to the end of the new attempt's first frame, for
// a small and a large level (and the second frame, which does what the reload left for later),
// and the start-up of an engine (every subsystem, clips, textures, the first scene) to the end
// of its first frame. Headless: drawing and presenting are not counted.

#include <benchmark/benchmark.h>

#include "core/stored_keys.h"
#include "engine/store/store.h"
#include "game_world.h"

namespace {

// The in-game scene on `level`, as the windowed game runs it (restarts readied ahead).
engine::Engine& startLevel(fixtures::GameWorld& world, int level) {
    engine::Engine& engine = world.engine();
    engine.setReadyAhead(true);
    engine.find<engine::Store>()->setInt(game::keys::leveldata, level);
    engine.loadSceneNow(game::scenes::IngameScene);
    return engine;
}

void BM_ReloadIngameScene(benchmark::State& state) {
    fixtures::GameWorld world;
    engine::Engine& engine = startLevel(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A restart comes after some riding (which also settles the physics world's move buffer).
        state.PauseTiming();
        world.run(0.5);
        state.ResumeTiming();
        engine.loadSceneNow(game::scenes::IngameScene);
        world.frame();
    }
    if (engine.failed()) state.SkipWithError(engine.failure().c_str());
}
BENCHMARK(BM_ReloadIngameScene)->Arg(1)->Arg(48)->Unit(benchmark::kMillisecond);

// The work a reload leaves for later (freeing the old attempt, copying the next one ahead), done
// at the end of the new attempt's second frame: that frame, after the first is on screen.
void BM_SecondFrameAfterReload(benchmark::State& state) {
    fixtures::GameWorld world;
    engine::Engine& engine = startLevel(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        world.run(0.5);
        engine.loadSceneNow(game::scenes::IngameScene);
        world.frame();
        state.ResumeTiming();
        world.frame();
    }
    if (engine.failed()) state.SkipWithError(engine.failure().c_str());
}
BENCHMARK(BM_SecondFrameAfterReload)->Arg(1)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        fixtures::GameWorld world;
        world.engine().loadSceneNow(world.engine().sceneSource()->sceneNames().front());
        world.frame();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
