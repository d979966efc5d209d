// The input hook's cost per frame, and parsing a long input script.

#include <SDL_events.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "sdl_events.h"

namespace {

using namespace engine;

const ScriptButtons kButtons = {
    {"gas", "ForwardInput"}, {"brake", "BackwardInput"}, {"left", "LeftLean"}, {"right", "RightLean"}};

using fixtures::fingerEvent;

// Ten fingers moving every frame and the four buttons held by a script, in a scene of 200 objects.
void BM_InputFrame(benchmark::State& state) {
    Engine engine;
    Input& input = engine.emplace<Input>(engine);
    input.setScreenSize(1280, 720);
    input.setProjector([](const Object& o) {
        const Vec3 p = o.transform().position();
        return std::optional<Vec2>(Vec2{p.x, p.y});
    });
    Scene& scene = engine.newScene("level");
    for (int i = 0; i < 200; ++i) scene.createObject("Prop" + std::to_string(i));
    for (const ScriptButton& b : kButtons) scene.createObject(b.objectName);
    input.playScript(*InputScript::parse("0 gas+brake+left+right\n", kButtons), kButtons).start(0);
    for (int f = 0; f < 10; ++f) input.handleEvent(fingerEvent(SDL_FINGERDOWN, f, 0.1f * f, 0.5f));

    float t = 0;
    for (auto _ : state) {
        t += 0.001f;
        for (int f = 0; f < 10; ++f) input.handleEvent(fingerEvent(SDL_FINGERMOTION, f, 0.1f * f, t));
        engine.frame(1.0f / 60);
        benchmark::DoNotOptimize(input.touches().data());
    }
}
BENCHMARK(BM_InputFrame);

// A script of ten thousand lines (about 45 minutes of riding at four changes a second).
void BM_ParseScript(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += std::to_string(i * 0.25) + (i % 2 ? " gas+left\n" : " brake\n");
    for (auto _ : state) benchmark::DoNotOptimize(InputScript::parse(text, kButtons));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseScript);

}  // namespace
