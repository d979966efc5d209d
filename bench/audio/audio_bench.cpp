// What the synthesised clips cost at start-up (they are made at every start, headless too).
#include <benchmark/benchmark.h>

#include "engine/audio/audio.h"

namespace {

// Times making the clips by themselves, then registering them in an asset library that is new on
// each iteration.
void BM_SynthesiseAllClips(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        const auto clips = engine::synthesiseClips();
        // Cleared on each pass, so the counters report one pass and not a running total.
        samples = 0;
        for (const auto& c : clips) samples += c->sampleCount();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = static_cast<double>(samples);
    // The count is for one pass, so it is multiplied by the iterations before kIsRate divides by
    // the time.
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(samples) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

void BM_RegisterClips(benchmark::State& state) {
    for (auto _ : state) {
        engine::AssetLibrary assets;
        engine::registerSynthesisedClips(assets);
        benchmark::DoNotOptimize(assets);
    }
}
BENCHMARK(BM_RegisterClips)->Unit(benchmark::kMillisecond);

}  // namespace
