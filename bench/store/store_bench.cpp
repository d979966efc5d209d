// The cost of the stored settings' calls as the game makes them: reads are served from memory,
// every write is one commit, so synced writes cost what the disk's sync costs. The store lives in
// a scratch directory under the temporary directory (TMPDIR picks the disk).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/store.h"

namespace {

// A scratch directory holding a store with the game's keys, removed afterwards.
class ScratchStore {
public:
    explicit ScratchStore(engine::Durability durability = engine::Durability::Synced) {
        store_ = engine::Store::open(folder_.path(), durability);
        store_->setInt("leveldata", 7);
        store_->setInt("coinsdata", 12500);
        store_->setInt("selectedvehicledata", 1);
        store_->setString("vehicledata", "100000000000000");
        for (const char* key : {"music", "sounds", "vibration"}) store_->setString(key, "on");
    }
    engine::Store& operator*() { return *store_; }

private:
    engine::TemporaryFolder folder_{"bench-store"};  // before the store, which closes first
    std::unique_ptr<engine::Store> store_;
};

void BM_GetInt(benchmark::State& state) {
    ScratchStore store;
    for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("coinsdata"));
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsent(benchmark::State& state) {
    ScratchStore store;
    for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("FBlikeEvent"));
}
BENCHMARK(BM_GetIntAbsent);

// The sound manager reads a setting for every sound it plays.
void BM_GetString(benchmark::State& state) {
    ScratchStore store;
    for (auto _ : state) benchmark::DoNotOptimize((*store).getString("sounds"));
}
BENCHMARK(BM_GetString);

void BM_SetInt(benchmark::State& state) {
    ScratchStore store;
    int coins = 0;
    for (auto _ : state) (*store).setInt("coinsdata", coins += 500);
}
BENCHMARK(BM_SetInt)->UseRealTime();

// As a headless run's store in a folder deleted afterwards: commits without waiting for the disk.
void BM_SetIntThrowaway(benchmark::State& state) {
    ScratchStore store(engine::Durability::Throwaway);
    int coins = 0;
    for (auto _ : state) (*store).setInt("coinsdata", coins += 500);
}
BENCHMARK(BM_SetIntThrowaway)->UseRealTime();

void BM_SetString(benchmark::State& state) {
    ScratchStore store;
    bool on = false;
    for (auto _ : state) (*store).setString("music", (on = !on) ? "on" : "off");
}
BENCHMARK(BM_SetString)->UseRealTime();

// Start-up: open, integrity check and load of a store with the game's keys.
void BM_Open(benchmark::State& state) {
    ScratchStore seeded;
    const std::filesystem::path dir = (*seeded).file().parent_path();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Store::open(dir));
}
BENCHMARK(BM_Open)->UseRealTime();

}  // namespace
