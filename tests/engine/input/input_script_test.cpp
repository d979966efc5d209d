/*
 * Checks the text form of input scripts: lines of a time and button names joined by "+". parse
 * turns text into a script that heldAt can ask for the names held at a time, and load does the
 * same for a file after checking its kind and size. Both report failure by an empty result and a
 * logged message that starts with the source, not by an exception, so the tests read the reason
 * from a log capture.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// The order matters to the tests: the unknown-button message lists the names in this order after
// none.
const ScriptButtons kButtons = {
    {"gas", "ForwardInput"}, {"brake", "BackwardInput"}, {"left", "LeftLean"}, {"right", "RightLean"}};

using Names = std::vector<std::string>;

TEST(InputScript, HeldAtFollowsTheLinesAtTheirBoundaries) {
    // Comment and blank lines are skipped, and tabs, a carriage return and blanks around a line
    // are accepted.
    const auto script = InputScript::parse(
        "# warm-up\n"
        "0.5 gas\n"
        "\n"
        "2\tgas+left\r\n"
        "3.25 none\n"
        "3.25 brake\n"
        "  4 right+gas  \n",
        kButtons);
    ASSERT_TRUE(script);
    // A line holds from its own time up to, but not including, the next line's time. Names keep
    // the order written, so "right+gas" gives right before gas.
    const std::vector<std::pair<double, Names>> cases = {
        {0.0, {}},
        {0.4999, {}},
        {0.5, {"gas"}},
        {1.9999, {"gas"}},
        {2.0, {"gas", "left"}},
        {3.25, {"brake"}},  // two lines at one time: the later one holds
        {3.9999, {"brake"}},
        {4.0, {"right", "gas"}},
        {1e6, {"right", "gas"}},  // the last line holds for ever
        {-1.0, {}},
    };
    for (const auto& [t, names] : cases) EXPECT_EQ(script->heldAt(t), names) << "at " << t;
}

TEST(InputScript, BadLinesNameTheSourceAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0 gas\n1 jump\n", "level7.txt:2: unknown button \"jump\" (known: none, gas, brake, left, right)"},
        {"0 gas\n\n2 none\n1 gas\n", "level7.txt:4: time 1 goes back"},
        {"gas\n", "level7.txt:1: missing time"},
        {"0 gas\n1x gas\n", "level7.txt:2: missing time"},
        {"0 gas\nnan gas\n", "level7.txt:2: missing time"},
        {"1.5\n", "level7.txt:1: no buttons"},
        {"-1 gas\n", "level7.txt:1: time -1 is before the start"},
        {"0 gas++left\n", "level7.txt:1: unknown button \"\""},
        {"0 gas+gas\n", "level7.txt:1: button \"gas\" named twice"},
        {"0 gas left\n", "level7.txt:1: unexpected text"},
        {"0 Gas\n", "level7.txt:1: unknown button \"Gas\""},
    };
    for (const auto& [text, error] : cases) {
        log::Capture capture;
        EXPECT_FALSE(InputScript::parse(text, kButtons, "level7.txt")) << text;
        EXPECT_TRUE(capture.contains(error))
            << text << "\nlogged: " << (capture.lines().empty() ? "" : capture.lines()[0].text);
    }
}

TEST(InputScript, LoadReadsAFileAndNamesItInErrors) {
    const std::string dir = ::testing::TempDir();
    const std::string good = dir + "/input_script_good.txt";
    const std::string bad = dir + "/input_script_bad.txt";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // load opens the file.
    std::ofstream(good) << "0 gas\n1 none\n";
    std::ofstream(bad) << "0 gas\n0.5 fly\n";

    const auto script = InputScript::load(good, kButtons);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->heldAt(0.5), Names{"gas"});

    log::Capture capture;
    EXPECT_FALSE(InputScript::load(bad, kButtons));
    EXPECT_TRUE(capture.contains(bad + ":2: unknown button \"fly\""));
    EXPECT_FALSE(InputScript::load(dir + "/no_such_script.txt", kButtons));
    EXPECT_TRUE(capture.contains(dir + "/no_such_script.txt: cannot read"));
    std::filesystem::remove(good);
    std::filesystem::remove(bad);
}

// Anything but a small regular file is refused without reading it: a device never ends, a pipe
// would block the start for ever, an empty file is a mistake.
TEST(InputScript, LoadTakesOnlyARegularFileUnderTheCap) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "input_script_refusals";
    // A run that broke off may have left the directory behind, and mkfifo fails if the pipe
    // already exists.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "empty.txt").close();
    std::ofstream(dir / "comments.txt") << "# nothing but a comment\n\n";
    std::ofstream(dir / "huge.txt") << "0 gas\n";
    // Grows the file with zero bytes to 1048577, one byte past the limit.
    fs::resize_file(dir / "huge.txt", (1 << 20) + 1);
    // The 6 bytes of "0 gas" and its newline plus 1048570 of "#" make exactly 1048576; the long
    // second line is a comment, so the script still parses.
    std::ofstream(dir / "largest.txt") << "0 gas\n" << std::string((1 << 20) - 6, '#');
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "folder").string(), "not a regular file"},
        {(dir / "fifo").string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {(dir / "huge.txt").string(), "larger than 1 MiB"},
        {(dir / "empty.txt").string(), "holds no lines"},
        {(dir / "comments.txt").string(), "holds no lines"},
    };
    for (const auto& [path, problem] : cases) {
        log::Capture capture;
        EXPECT_FALSE(InputScript::load(path, kButtons)) << path;
        EXPECT_TRUE(capture.contains(path + ": ") && capture.contains(problem))
            << path << " logged: " << (capture.lines().empty() ? "" : capture.lines()[0].text);
    }
    const auto largest = InputScript::load((dir / "largest.txt").string(), kButtons);
    ASSERT_TRUE(largest) << "a script of exactly 1 MiB is allowed";
    EXPECT_EQ(largest->heldAt(1), Names{"gas"});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
