#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "run_command.h"

namespace {

const std::filesystem::path kContent = RIDGELINE_CONTENT_DIR;

std::filesystem::path scriptOf(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    return kContent / "levels" / "inputs" / name;
}

/// The end-of-run report of one headless ride of the game with a level's input script.
nlohmann::json ride(int level) {
    std::string command = std::string(RIDGELINE_APP) + " --headless --level " + std::to_string(level) +
                          " --inputs " + scriptOf(level).string() + " --seconds 150 2>/dev/null";
    return nlohmann::json::parse(fixtures::runCommand(command).lastLine(), nullptr, false);
}

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, InputScriptCompletesTheLevel) {
    const int level = GetParam();
    ASSERT_TRUE(std::filesystem::exists(scriptOf(level)))
        << "level " << level << " has no input script; tools/tracks/replay_finder finds one";
    nlohmann::json report = ride(level);
    ASSERT_TRUE(report.is_object()) << "level " << level << ": the ride printed no report";
    EXPECT_EQ(report.value("outcome", ""), "complete")
        << "level " << level << " does not complete with its script; the ride ended at x = " << report["x"];
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelReplay, ::testing::Range(1, 51),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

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
