// The cost of the engine's frame with many behaviours, and of copying object trees.

#include <benchmark/benchmark.h>

#include "engine/core/core.h"

namespace {

/// A behaviour with typical per-frame work: read time, move its object a little.
struct Mover : engine::Behaviour {
    float speed = 1;
    void update() override {
        engine::Vec3 p = transform().localPosition();
        p.x += speed * time().deltaTime();
        transform().setLocalPosition(p);
    }
    void fixedUpdate() override { speed = -speed; }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene& scene = engine.newScene("bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Ten objects deep under a handful of roots, like a level's props.
        engine::Object& root = scene.createObject("Root" + std::to_string(i / 10));
        scene.createObject("Mover" + std::to_string(i), &root).addComponent<Mover>();
    }
    engine.frame(1.0f / 60);
    for (auto _ : state) engine.frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CopyTemplate(benchmark::State& state) {
    engine::Engine engine;
    engine.registry().add<Mover>("Mover").field("speed", &Mover::speed);
    engine::Scene& scene = engine.newScene("bench");
    engine::Object& bridge = scene.createObject("Bridge");
    bridge.setActive(false);
    for (int i = 0; i < 20; ++i)
        scene.createObject("Plank" + std::to_string(i), &bridge).addComponent<Mover>();
    for (auto _ : state) {
        engine::Object& copy = engine.instantiate(bridge);
        engine.destroy(copy);
        engine.frame(0);
    }
}
BENCHMARK(BM_CopyTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
