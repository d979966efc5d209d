// Runs the real executable headless, as CI and the tools do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/store.h"
#include "loopback_http_server.h"
#include "run_command.h"

namespace {

using Outcome = fixtures::CommandResult;

Outcome ridgeline(const std::string& args, const std::string& env = "") {
    return fixtures::runCommand(env + " " RIDGELINE_EXE " " + args + " 2>&1");
}

TEST(App, HeadlessRunPrintsOneJsonReport) {
    // The demo scene stays where it is, so the report names it after the whole run.
    Outcome r = ridgeline("--headless --scene demo --seconds 2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("{\"scene\": \"demo\", \"gameSeconds\": 2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"frames\": 120"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"speed\": "), std::string::npos) << r.output;
}

TEST(App, StartSceneMovesOnToTheMenuScene) {
    // The menu's loading bar asks for the in-game scene about 2 s in; half a second is well before.
    // Nothing listens on the catalogue's port: the start scene moves on at once.
    Outcome r = ridgeline("--headless --seconds 0.5 --catalogue " + fixtures::LoopbackHttpServer::refusedUrl("/Apps.xml"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("{\"scene\": \"MENU_VELTRAMOND\""), std::string::npos) << r.output;
}

TEST(App, BadSceneFileStopsTheRunWithANamedError) {
    const engine::TemporaryFolder folder("ridgeline-app-test-content");
    const std::filesystem::path& dir = folder.path();
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "scenes.json") << R"({"scenes": ["broken"]})";
    std::ofstream(dir / "scenes" / "broken.json")
        << R"({"objects": [{"name": "Level", "children": [{"name": "Gate", "components": [{"type": "NoSuchThing"}]}]}]})";
    Outcome r = ridgeline("--headless --seconds 1", "RIDGELINE_CONTENT_DIR=" + dir.string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("broken.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Level/Gate"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("NoSuchThing"), std::string::npos) << r.output;
}

TEST(App, BadCommandLineExitsWithUsage) {
    Outcome r = ridgeline("--bogus");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("unknown option '--bogus'"), std::string::npos);
    EXPECT_NE(r.output.find("usage: ridgeline"), std::string::npos);
}

}  // namespace

namespace {

TEST(App, WindowedRunWithoutADisplayStopsWithAClearError) {
    const engine::TemporaryFolder data("ridgeline-app-test-nodisplay");
    Outcome r = ridgeline("--data-dir " + data.path().string() + " --seconds 1",
                          "SDL_VIDEODRIVER=nosuch ALSOFT_DRIVERS=null");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(App, LookingForASoundCardPrintsNoLibraryNoise) {
    // The windowed run opens the sound device before it finds there is no display.
    auto dir = std::filesystem::temp_directory_path() / "ridgeline-app-test-sound";
    Outcome r = ridgeline("--data-dir " + dir.string() + " --seconds 1", "SDL_VIDEODRIVER=nosuch");
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("AL lib"), std::string::npos) << r.output;
    const bool silent = r.output.find("[info] Audio: no sound device; sound is off") != std::string::npos;
    const bool sound = r.output.find("Audio:") == std::string::npos;
    EXPECT_TRUE(silent || sound) << "one line says sound is off, or there is a sound device\n" << r.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
