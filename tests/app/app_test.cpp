// Runs the real executable headless, as CI and the tools do.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Outcome {
    int exitCode;
    std::string out;
};

Outcome ridgeline(const std::string& args, const std::string& env = "") {
    std::string command = env + " " RIDGELINE_EXE " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(App, HeadlessRunPrintsOneJsonReport) {
    // The demo scene stays where it is, so the report names it after the whole run.
    Outcome r = ridgeline("--headless --scene demo --seconds 2");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("{\"scene\": \"demo\", \"gameSeconds\": 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"frames\": 120"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"speed\": "), std::string::npos) << r.out;
}

TEST(App, StartSceneMovesOnToTheMenuScene) {
    // The menu's loading bar asks for the in-game scene about 2 s in; half a second is well before.
    Outcome r = ridgeline("--headless --seconds 0.5");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("{\"scene\": \"MENU_VELTRAMOND\""), std::string::npos) << r.out;
}

TEST(App, BadSceneFileStopsTheRunWithANamedError) {
    auto dir = std::filesystem::temp_directory_path() / "ridgeline-app-test-content";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "scenes.json") << R"({"scenes": ["broken"]})";
    std::ofstream(dir / "scenes" / "broken.json")
        << R"({"objects": [{"name": "Level", "children": [{"name": "Gate", "components": [{"type": "NoSuchThing"}]}]}]})";
    Outcome r = ridgeline("--headless --seconds 1", "RIDGELINE_CONTENT_DIR=" + dir.string());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("broken.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Level/Gate"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NoSuchThing"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

TEST(App, BadCommandLineExitsWithUsage) {
    Outcome r = ridgeline("--bogus");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("unknown option '--bogus'"), std::string::npos);
    EXPECT_NE(r.out.find("usage: ridgeline"), std::string::npos);
}

}  // namespace
