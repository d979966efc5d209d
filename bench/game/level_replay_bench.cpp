// Every shipped level ridden on its stored input script, as the replay test rides it: one whole
// ride per iteration, from the level's first frame until it ends (and the 2 s the headless run
// lingers after). "speed" is game seconds per second of CPU time: how many times real time the
// headless game runs that level. The world's building and loading are not timed.
//
// BM_LevelFirstFrame times only that first frame (the level's build and activation, the physics
// worlds' first step), each iteration in a fresh engine as the replay's rides start.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game_world.h"
#include "level/level_handler.h"
#include "level_rides.h"

namespace {

constexpr double kLinger = 2;
constexpr double kMostSeconds = 150;

std::string levelScript(int level) {
    std::ifstream file(fixtures::levelScript(level));
    std::stringstream script;
    script << file.rdbuf();
    return script.str();
}

/// A world at the level's start on its script, built untimed; null, and the benchmark skipped, if
/// the level refuses the script.
std::unique_ptr<fixtures::GameWorld> readyToRide(benchmark::State& state, int level,
                                                 const std::string& script) {
    state.PauseTiming();
    auto world = std::make_unique<fixtures::GameWorld>();
    const bool ready = world->rideLevel(level, script);
    state.ResumeTiming();
    if (ready) return world;
    state.SkipWithError("the level refused its script");
    return nullptr;
}

void BM_LevelReplay(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string script = levelScript(level);
    double gameSeconds = 0;
    bool completed = true;
    for (auto _ : state) {
        auto world = readyToRide(state, level, script);
        if (!world) break;
        double ended = -1, seconds = 0;
        while (seconds < kMostSeconds && (ended < 0 || seconds < ended + kLinger)) {
            world->frame();
            seconds += fixtures::GameWorld::kFrame;
            if (ended < 0 && (LevelHandler::IsComplete || LevelHandler::IsFail)) ended = seconds;
        }
        state.PauseTiming();
        completed = completed && LevelHandler::IsComplete;
        gameSeconds += seconds;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["speed"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["complete"] = completed;
}
BENCHMARK(BM_LevelReplay)->DenseRange(1, fixtures::kLevelCount)->Unit(benchmark::kMillisecond);

void BM_LevelFirstFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string script = levelScript(level);
    for (auto _ : state) {
        auto world = readyToRide(state, level, script);
        if (!world) break;
        world->frame();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
// The short rides, where the first frame weighs most, and the longest level.
BENCHMARK(BM_LevelFirstFrame)->Arg(5)->Arg(24)->Arg(33)->Arg(37)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
