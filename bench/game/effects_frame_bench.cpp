// What the ride's effects add to a drawn frame on the CPU software renderer at 1280 × 720: level
// 34 ridden onto its first booster, so dust, the flame and its smoke are all alive, then held
// there (time scale 0, which keeps every particle where it is) and drawn once per iteration.
// Arg 1 draws the effects, arg 0 switches them off: the difference is what they cost.

#include <benchmark/benchmark.h>

#include "engine/render/render.h"
#include "game_world.h"

namespace {

void BM_EffectsFrameOffscreen(benchmark::State& state) {
    fixtures::GameWorld world({}, true);
    if (!world.rideLevel(34, "0 none\n8.6 gas\n")) state.SkipWithError("level 34 refused the script");
    world.run(11);
    engine::Engine& engine = world.engine();
    engine.time().setTimeScale(0);
    engine::Object* effects = engine.activeScene().findPath("Effects");
    if (!effects) state.SkipWithError("the in-game scene has no Effects");
    int live = 0;
    for (engine::ParticleSystem* p : effects->getComponentsInChildren<engine::ParticleSystem>())
        live += p->liveCount();
    effects->setActive(state.range(0) != 0);
    for (auto _ : state) world.frame();
    state.counters["particles"] = state.range(0) ? live : 0;
}
BENCHMARK(BM_EffectsFrameOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
