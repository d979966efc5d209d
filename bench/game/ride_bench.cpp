// The cost of one fixed step of the ride: a bike at full gas on flat ground, with its controls
// sampled through the touch rays, the ground probes, the ragdoll on its hinges and the engine
// sound. One frame of exactly one fixed step (0.02 s) per iteration.

#include <benchmark/benchmark.h>

#include "fixture_track.h"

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

}  // namespace
