#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "level_rides.h"
#include "loopback_http_server.h"
#include "run_command.h"

namespace {

using fixtures::levelScript;

/// The end-of-run report of one headless ride of the game with an input script, by default the
/// level's own.
nlohmann::json ride(int level, const std::filesystem::path& script = {}) {
    std::string command = std::string(RIDGELINE_APP) + " --headless --level " + std::to_string(level) +
                          " --inputs " + (script.empty() ? levelScript(level) : script).string() +
                          " --seconds 150 2>/dev/null";
    return nlohmann::json::parse(fixtures::runCommand(command).lastLine(), nullptr, false);
}

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, InputScriptCompletesTheLevel) {
    const int level = GetParam();
    ASSERT_TRUE(std::filesystem::exists(levelScript(level)))
        << "level " << level << " has no input script; tools/tracks/replay_finder finds one";
    nlohmann::json report = ride(level);
    ASSERT_TRUE(report.is_object()) << "level " << level << ": the ride printed no report";
    EXPECT_EQ(report.value("outcome", ""), "complete")
        << "level " << level << " does not complete with its script; the ride ended at x = " << report["x"];
}

// A build flag or a code change that alters rides without stopping a level from completing shows
// here, level by level, value by value.
TEST_P(LevelReplay, RideMatchesTheGoldenTable) {
    const int level = GetParam();
    std::string error;
    const fixtures::GoldenRides golden = fixtures::readGoldenRides(fixtures::goldenRidesFile(), error);
    ASSERT_EQ(error, "");
    auto want = golden.find(level);
    ASSERT_NE(want, golden.end()) << "level " << level << " has no row in " << fixtures::goldenRidesFile()
                                  << "; write it with: " << fixtures::kRegenerateGoldenRides;
    const fixtures::LevelRide got = fixtures::rideLevel(RIDGELINE_APP, level);
    ASSERT_EQ(got.error, "") << "level " << level;
    std::string changes;
    for (const std::string& d : fixtures::rideDifferences(want->second, got)) changes += "\n  " + d;
    EXPECT_TRUE(changes.empty()) << "level " << level
                                 << " rides differently from the golden ride table:" << changes
                                 << "\nIf the change is meant, regenerate the table with "
                                 << fixtures::kRegenerateGoldenRides << " and say why in the commit.";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelReplay, ::testing::Range(1, fixtures::kLevelCount + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// An input script counts from the level's first frame, so the ride is the same whether the run
// starts in the level, at the start scene (build index 0) or at the menu, which load it later.
class LevelWayIn : public ::testing::TestWithParam<int> {};

TEST_P(LevelWayIn, SameRideFromTheStartSceneAndTheMenu) {
    const int level = GetParam();
    const fixtures::LevelRide direct = fixtures::rideLevel(RIDGELINE_APP, level);
    ASSERT_EQ(direct.error, "") << "level " << level;
    // The start scene's catalogue comes from a loopback port where nothing listens: a test never
    // reaches past the machine, and the scene moves on at once.
    const std::string start =
        "--scene start --catalogue " + fixtures::LoopbackHttpServer::refusedUrl("/Apps.xml");
    for (const std::string& wayIn : {start, std::string("--scene MENU_VELTRAMOND")}) {
        const fixtures::LevelRide ride = fixtures::rideLevel(RIDGELINE_APP, level, wayIn);
        ASSERT_EQ(ride.error, "") << "level " << level << " " << wayIn;
        std::string changes;
        for (const std::string& d : fixtures::rideDifferences(direct, ride)) changes += "\n  " + d;
        EXPECT_TRUE(changes.empty()) << "level " << level << " with " << wayIn
                                     << " rides differently from --level " << level << " alone:" << changes;
    }
}

// A pad's press acts in the frame it arrives, as a key's does: the script held on a game controller
// rides the same ride.
TEST_P(LevelWayIn, SameRideOnAGameController) {
    const int level = GetParam();
    const fixtures::LevelRide keys = fixtures::rideLevel(RIDGELINE_APP, level);
    const fixtures::LevelRide pad = fixtures::rideLevelOnPad(RIDGELINE_APP, level);
    ASSERT_EQ(pad.error, "") << "level " << level;
    std::string changes;
    for (const std::string& d : fixtures::rideDifferences(keys, pad)) changes += "\n  " + d;
    EXPECT_TRUE(changes.empty()) << "level " << level
                                 << " rides differently on a pad than on keys:" << changes;
}

// Four bikes: level 1, level 2 (ridden toward negative x), level 12 (with its opponent), level 33.
INSTANTIATE_TEST_SUITE_P(SomeLevels, LevelWayIn, ::testing::Values(1, 2, 12, 33),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A ride takes more than holding the gas: that alone completes only a few of the first levels.
TEST(GasAlone, CompletesOnlyFiveOfTheFirstLevels) {
    const std::filesystem::path script = std::filesystem::path(::testing::TempDir()) / "gas_alone.txt";
    std::ofstream(script) << "0 gas\n";
    std::vector<std::future<nlohmann::json>> rides;
    for (int level = 1; level <= fixtures::kLevelCount; ++level)
        rides.push_back(std::async(std::launch::async, [&script, level] { return ride(level, script); }));
    std::set<int> completed;
    for (int level = 1; level <= fixtures::kLevelCount; ++level)
        if (rides[level - 1].get().value("outcome", "") == "complete") completed.insert(level);
    EXPECT_EQ(completed, (std::set<int>{1, 2, 3, 4, 7}));
}

TEST(LevelReplayDeterminism, SameScriptTwiceGivesTheSameReport) {
    const int level = 1;
    nlohmann::json first = ride(level);
    nlohmann::json second = ride(level);
    ASSERT_TRUE(first.is_object());
    for (auto* report : {&first, &second}) {
        report->erase("wallSeconds");  // wall-clock measures, not the ride
        report->erase("speed");
        report->erase("startSeconds");
    }
    EXPECT_EQ(first, second);
}

}  // namespace
