// The cost of one engine frame with many tweens running; the run with none measures the same
// scene without tweens, so the difference is the tweens' share.

#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace {

/// A fadeable part, as labels and images are.
class Fader : public engine::Component, public engine::HasAlpha {
public:
    float alpha() const override { return alpha_; }
    void setAlpha(float alpha) override { alpha_ = alpha; }

private:
    float alpha_ = 1;
};

// 1,000 objects under a hundred roots; `tweened` of them get a looping tween, mixing what
// screens and props animate.
void BM_FrameWithTweens(benchmark::State& state) {
    engine::Engine engine;
    auto& tweens = engine.emplace<engine::Tweens>();
    engine::Scene& scene = engine.newScene("bench");
    const int tweened = static_cast<int>(state.range(0));
    for (int i = 0; i < 1000; ++i) {
        engine::Object& root = scene.createObject("Root" + std::to_string(i / 10));
        engine::Object& o = scene.createObject("Item" + std::to_string(i), &root);
        o.addComponent<Fader>();
        if (i >= tweened) continue;
        engine::TweenRequest r;
        switch (i % 4) {
            case 0:
                r = engine::moveFrom(o, {.x = -500});
                break;
            case 1:
                r = engine::scaleTo(o, {.x = 0.9f, .y = 0.9f});
                break;
            case 2:
                r = engine::rotateTo(o, {.z = 90}).inLocalSpace();
                break;
            default:
                r = engine::fadeTo(o, 0);
                break;
        }
        const auto ease = static_cast<engine::Ease>(i % 8);
        tweens.start(
            r.withEase(ease).withLoop(engine::Loop::PingPong).withTime(static_cast<float>(1 + i % 3)));
    }
    engine.frame(1.0f / 60);
    for (auto _ : state) engine.frame(1.0f / 60);
    if (tweens.count() != static_cast<std::size_t>(tweened)) state.SkipWithError("tweens ended early");
    state.SetItemsProcessed(state.iterations() * tweened);
}
BENCHMARK(BM_FrameWithTweens)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
