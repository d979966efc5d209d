// The cost of one fixed step of the ride: a bike at full gas on flat ground, with its controls
// sampled through the touch rays, the ground probes, the ragdoll on its hinges and the engine
// sound. One frame of exactly one fixed step (0.02 s) per iteration.

#include <benchmark/benchmark.h>

#include <memory>

#include "fixture_track.h"
#include "test_track.h"

namespace {

void BM_RideFixedStep(benchmark::State& state) {
    bikefix::Ride ride(1, 100000);
    ride.hold("ForwardInput");
    ride.world.run(1);
    engine::Engine& engine = ride.world.engine();
    for (auto _ : state) engine.frame(engine::Time::kFixedStep);
    state.counters["vx"] = ride.bike->body->velocity().x;
}
BENCHMARK(BM_RideFixedStep);

// The same ride across the test level's hanging bridge (a 10 gap, its planks hinged in 2D and
// carried in 3D): one crossing at a rider's pace per iteration, timed step by step from the
// approach to the far ground. Compare with 300 steps of BM_RideFixedStep.
void BM_RideAcrossHangingBridge(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto ride = std::make_unique<bikefix::Ride>(1, 2);
        fixtures::loadTestTrack(ride->world.engine(), fixtures::testLevelFile("hanging_bridge"));
        ride->steps(100);  // the deck settles
        engine::Engine& engine = ride->world.engine();
        state.ResumeTiming();
        for (int i = 0; i < 300; ++i) {
            ride->hold("ForwardInput", ride->bike->body->velocity().x < 6);
            engine.frame(engine::Time::kFixedStep);
        }
        state.PauseTiming();
        state.counters["x"] = ride->bike->body->position().x;
        ride.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RideAcrossHangingBridge)->Unit(benchmark::kMillisecond);

}  // namespace
