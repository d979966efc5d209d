// Headless level runs of the real executable: the stored progress they leave and their report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/store/store.h"
#include "run_command.h"

namespace {

using Outcome = fixtures::CommandResult;

// Runs the game to its end with its error stream joined to the output, so log lines and the report
// can be searched together. The arguments reach the shell unquoted, so a path in them must hold no
// spaces.
Outcome ridgeline(const std::string& args) {
    return fixtures::runCommand(RIDGELINE_EXE " " + args + " 2>&1");
}

// An exact substring search: the expected text must have the report's own spacing and field order.
bool has(const Outcome& r, const std::string& text) {
    return r.output.find(text) != std::string::npos;
}

// Each test has a temporary folder of its own for its scripts and the game's data. Runs within one
// test that pass dataDir() share the stored progress, which the tests with several runs build on.
class LevelRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("ridgeline-level-run");
        ASSERT_TRUE(*folder_) << "cannot make a temporary folder";
        dir_ = folder_->path();
    }
    void TearDown() override { folder_.reset(); }
    // The leading space lets this be appended straight to the other arguments.
    std::string dataDir() const { return " --data-dir " + (dir_ / "data").string(); }
    std::filesystem::path file(const std::string& name, const std::string& text) const {
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before a run is given the path.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    /// The shipped input script that completes a level, or empty when the content has none.
    static std::string completingInputs(int level) {
        char name[32];
        // The number is padded to two digits: level 1 gives level01.txt and level 28 gives
        // level28.txt.
        std::snprintf(name, sizeof name, "level%02d.txt", level);
        auto path = std::filesystem::path(RIDGELINE_CONTENT_DIR) / "levels" / "inputs" / name;
        return std::filesystem::exists(path) ? path.string() : std::string();
    }
    std::optional<engine::TemporaryFolder> folder_;
    std::filesystem::path dir_;
};

TEST_F(LevelRun, LevelOptionStoresTheLevelAndReportsTheRide) {
    // One second is too short to end the ride, so the outcome is still "riding" and the stored 3
    // comes from --level itself, not from progress.
    Outcome r = ridgeline("--headless --level 3 --seconds 1" + dataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r, R"("scene": "ingame_kovel_@6")")) << r.output;
    EXPECT_TRUE(has(r, R"("level": 3, "vehicle": 3, "outcome": "riding")")) << r.output;
    EXPECT_TRUE(has(r, R"("leveldata": 3, "coinsdata": 0)")) << r.output;
    EXPECT_FALSE(has(r, "[error]")) << r.output;
}

TEST_F(LevelRun, FailEndsTheRunAndStoresNothing) {
    // Full gas leaning back flips the bike over onto the rider.
    auto script = file("flip.txt", "0 gas+left\n");
    Outcome r = ridgeline("--headless --level 1 --seconds 30 --inputs " + script.string() + dataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r, R"("outcome": "fail")")) << r.output;
    // The 1 was stored by --level 1 at the start; a completed ride would have made it 2 and paid
    // coins.
    EXPECT_TRUE(has(r, R"("leveldata": 1, "coinsdata": 0)")) << r.output;
    // The run may last 30 seconds, so any other game time shows that the fall ended it early.
    EXPECT_FALSE(has(r, R"("gameSeconds": 30)")) << r.output;
}

TEST_F(LevelRun, StoredLevelPastTheLastPlaysTheFirst) {
    // The command line refuses --level 51, so the store is given it directly.
    engine::Store::open(dir_ / "data", engine::Durability::Synced)->setInt("leveldata", 51);
    // The scene is started by name without --level, so the level is taken from the store: 51 is
    // played as level 1, and the 1 is stored in its place.
    Outcome r = ridgeline("--headless --scene ingame_kovel_@6 --seconds 0.2" + dataDir());
    EXPECT_TRUE(has(r, R"("level": 1, "vehicle": 1)")) << r.output;
    EXPECT_TRUE(has(r, R"("leveldata": 1)")) << r.output;
}

TEST_F(LevelRun, EveryReportCarriesTheStoredProgress) {
    Outcome r = ridgeline("--headless --scene demo --seconds 0.5" + dataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r, R"("leveldata": 0, "coinsdata": 0)")) << r.output;
    // The closing quote in the pattern keeps it from matching "leveldata", which this report does
    // hold.
    EXPECT_FALSE(has(r, R"("level":)")) << r.output;
}

TEST_F(LevelRun, BadInputScriptFailsTheRunWithItsLine) {
    // The first line is valid, so the failure comes from the unknown button on the second.
    auto script = file("bad.txt", "0 gas\n1.5 gas+jump\n");
    Outcome r = ridgeline("--headless --level 1 --inputs " + script.string() + dataDir());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(has(r, "bad.txt")) << r.output;
    EXPECT_TRUE(has(r, "jump")) << r.output;
}

TEST_F(LevelRun, CompletingLevelOneFromAFreshStoreUnlocksLevelTwo) {
    std::string inputs = completingInputs(1);
    if (inputs.empty()) GTEST_SKIP() << "no input script for level 1 in the content";
    Outcome r = ridgeline("--headless --level 1 --inputs " + inputs + dataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r, R"("outcome": "complete")")) << r.output;
    EXPECT_TRUE(has(r, R"("leveldata": 2, "coinsdata": 500)")) << r.output;
}

TEST_F(LevelRun, CompletingTheLastLevelWrapsToTheFirst) {
    std::string inputs = completingInputs(50);
    if (inputs.empty()) GTEST_SKIP() << "no input script for level 50 in the content";
    Outcome r = ridgeline("--headless --level 50 --inputs " + inputs + dataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r, R"("outcome": "complete")")) << r.output;
    // Completing the last level stores 51 and does not wrap by itself. The next run, on the same
    // data folder, is what turns 51 into level 1.
    EXPECT_TRUE(has(r, R"("leveldata": 51, "coinsdata": 500)")) << r.output;
    Outcome next = ridgeline("--headless --scene ingame_kovel_@6 --seconds 0.2" + dataDir());
    EXPECT_TRUE(has(next, R"("level": 1, "vehicle": 1)")) << next.output;
}

/// One report field's text, such as "rideSeconds": 16.9 -> "16.9"; empty when absent.
std::string field(const Outcome& r, const std::string& name) {
    // The quotes and colon are part of the key, so asking for "x" cannot match a longer name that
    // ends in x.
    const std::string key = "\"" + name + "\": ";
    // Only the last line is searched, as the report is printed there, after any log lines.
    const std::string line = r.lastLine();
    auto at = line.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    // The value runs to the next comma or closing brace, or to the end of the line if neither
    // follows. A text value keeps its quotes, so an outcome comes back as "complete" with them.
    return line.substr(at, line.find_first_of(",}", at) - at);
}

// A file that cannot be opened reads as empty, so a missing ride fails the caller's search instead
// of throwing.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(LevelRun, ACompletedRideIsRecordedAndItsReplayRidesTheSameRide) {
    // Level 28's script switches straight from gas to brake and back: a released button's touch
    // is still seen in the frame it lifts, which the recording must keep.
    std::string inputs = completingInputs(28);
    if (inputs.empty()) GTEST_SKIP() << "no input script for level 28 in the content";
    Outcome ride = ridgeline("--headless --level 28 --inputs " + inputs + dataDir());
    ASSERT_TRUE(has(ride, R"("outcome": "complete")")) << ride.output;
    const auto recorded = dir_ / "data" / "rides" / "level28.txt";
    ASSERT_TRUE(std::filesystem::exists(recorded)) << ride.output;
    // Compared as text, so the ride has to take the same time to the hundredth on every run.
    EXPECT_EQ(field(ride, "bestSeconds"), "31.33") << ride.output;

    // The recording is read both ways: --replay is given no level, while --inputs needs --level
    // beside it, as for a script written by hand.
    for (const std::string& way :
         {"--replay " + recorded.string(), "--level 28 --inputs " + recorded.string()}) {
        Outcome replay = ridgeline("--headless " + way);
        ASSERT_EQ(replay.exitCode, 0) << replay.output;
        // Frame count and pose hash are compared as well as the time, since two different rides
        // could finish with the same rounded seconds.
        for (const char* name : {"outcome", "x", "rideSeconds", "rideFrames", "poseHash"})
            EXPECT_EQ(field(replay, name), field(ride, name)) << way << ": " << name;
    }
}

TEST_F(LevelRun, OnlyAFasterRideReplacesTheBestTimeAndTheBestRide) {
    std::string inputs = completingInputs(1);
    if (inputs.empty()) GTEST_SKIP() << "no input script for level 1 in the content";
    // Letting go of the gas for a second makes the ride slower.
    auto slow = file("slow.txt", "0 gas\n12 none\n13 gas\n");
    const auto best = dir_ / "data" / "rides" / "level01.txt";
    struct Step {
        std::string script;
        std::string bestSeconds;
        std::string fileTime;  // the best ride's "# seconds" line
    };
    // The order matters, as the runs share one store. The slow ride sets the first best of 17, the
    // faster one replaces it with 12.98, and the slow one again must change nothing.
    const Step steps[] = {{slow.string(), "17", "# seconds 17"},
                          {inputs, "12.98", "# seconds 12.98"},
                          {slow.string(), "12.98", "# seconds 12.98"}};
    for (const Step& step : steps) {
        Outcome r = ridgeline("--headless --level 1 --inputs " + step.script + dataDir());
        ASSERT_TRUE(has(r, R"("outcome": "complete")")) << r.output;
        EXPECT_EQ(field(r, "bestSeconds"), step.bestSeconds) << step.script;
        // The report's best time and the ride file are checked separately, as one could be updated
        // without the other.
        EXPECT_NE(readFile(best).find(step.fileTime), std::string::npos) << step.script;
    }
}

TEST_F(LevelRun, ABrokenRideFileIsALoggedLineNotACrash) {
    auto broken = file("broken.txt", "# level 3\n# pose 0.1 1 2\n0 gas\n");
    Outcome r = ridgeline("--headless --replay " + broken.string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(has(r, "broken.txt line 2")) << r.output;
    Outcome missing = ridgeline("--headless --replay " + (dir_ / "none.txt").string());
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_TRUE(has(missing, "cannot read the ride file")) << missing.output;
}

}  // namespace
