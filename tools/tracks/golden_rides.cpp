// Rewrites the golden ride table: rides every level with its input script through the game,
// headless, and writes what each ride did. For changes meant to change rides; the commit says why.
//
//   golden_rides [--app PATH/ridgeline] [--table FILE] [--jobs N]
//
// or, building what it needs first, from the source folder:
//   cmake --build --preset release --target update_golden_rides
//
// Prints each level whose ride changed and how; exits 1 (writing nothing) when a ride broke.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "level_rides.h"

namespace {

struct Options {
    std::string app = RIDGELINE_APP;
    std::filesystem::path table = fixtures::goldenRidesFile();
    int jobs = 8;  // the machine is shared; more rides at once gain little
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        if (arg == "--app")
            o.app = argv[++i];
        else if (arg == "--table")
            o.table = argv[++i];
        else if (arg == "--jobs")
            o.jobs = std::clamp(std::atoi(argv[++i]), 1, 64);
        else
            return false;
    }
    return true;
}

fixtures::GoldenRides rideAll(const Options& o) {
    std::vector<fixtures::LevelRide> rides(fixtures::kLevelCount);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < o.jobs; ++j)
        workers.emplace_back([&] {
            for (int i = next++; i < fixtures::kLevelCount; i = next++)
                rides[i] = fixtures::rideLevel(o.app, i + 1);
        });
    for (std::thread& w : workers) w.join();
    fixtures::GoldenRides table;
    for (int i = 0; i < fixtures::kLevelCount; ++i) table[i + 1] = rides[i];
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: golden_rides [--app PATH/ridgeline] [--table FILE] [--jobs N]\n";
        return 2;
    }
    std::string oldError;
    const fixtures::GoldenRides old = fixtures::readGoldenRides(o.table, oldError);
    const fixtures::GoldenRides now = rideAll(o);

    bool broken = false;
    int changed = 0;
    for (const auto& [level, ride] : now) {
        if (ride.outcome.empty()) {
            std::cerr << "level " << level << ": " << ride.error << "\n";
            broken = true;
            continue;
        }
        auto was = old.find(level);
        if (was == old.end()) {
            std::cout << "level " << level << ": new row\n";
            ++changed;
            continue;
        }
        const auto differences = fixtures::rideDifferences(was->second, ride);
        if (differences.empty()) continue;
        ++changed;
        std::cout << "level " << level << ":";
        for (const std::string& d : differences) std::cout << "  " << d << ";";
        std::cout << "\n";
    }
    if (broken) {
        std::cerr << "golden_rides: some rides broke; " << o.table.string() << " left as it was\n";
        return 1;
    }
    if (!fixtures::writeGoldenRides(o.table, now)) {
        std::cerr << "golden_rides: cannot write " << o.table.string() << "\n";
        return 1;
    }
    std::cout << changed << " of " << fixtures::kLevelCount << " rides changed; wrote " << o.table.string()
              << "\n";
    return 0;
}
