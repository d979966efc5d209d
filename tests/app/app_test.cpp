// Runs the real executable headless, as CI and the tools do.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "child_process.h"
#include "engine/store/store.h"
#include "loopback_http_server.h"
#include "run_command.h"

namespace {

using Outcome = fixtures::CommandResult;

// Joins everything into one shell command. `env` comes first, so it may hold assignments such as
// "A=b", an "env -u NAME" prefix, or a whole command ending in a semicolon such as "ulimit -f
// 64;", whose limit the game then inherits. Nothing is quoted here, so arguments must already be
// valid shell text. Standard error is merged into the output, which lets a test look for log lines
// and the report in one string.
Outcome ridgeline(const std::string& args, const std::string& env = "") {
    return fixtures::runCommand(env + " " RIDGELINE_EXE " " + args + " 2>&1");
}

TEST(App, HeadlessRunPrintsOneJsonReport) {
    // The demo scene stays where it is, so the report names it after the whole run.
    Outcome r = ridgeline("--headless --scene demo --seconds 2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The text stops after the 2, so the match holds whether the number is printed as 2 or with
    // decimals.
    EXPECT_NE(r.output.find("{\"scene\": \"demo\", \"gameSeconds\": 2"), std::string::npos) << r.output;
    // 2 game seconds at 60 frames each make 120, however long the run takes on the wall clock.
    EXPECT_NE(r.output.find("\"frames\": 120"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"speed\": "), std::string::npos) << r.output;
}

TEST(App, StartSceneMovesOnToTheMenuScene) {
    // The menu's loading bar asks for the in-game scene about 2 s in; half a second is well before.
    // Nothing listens on the catalogue's port: the start scene moves on at once.
    Outcome r = ridgeline("--headless --seconds 0.5 --catalogue " +
                          fixtures::LoopbackHttpServer::refusedUrl("/Apps.xml"));
    // Exit code 0 matters here: a refused catalogue connection must not count as a failed run.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("{\"scene\": \"MENU_VELTRAMOND\""), std::string::npos) << r.output;
}

TEST(App, BadSceneFileStopsTheRunWithANamedError) {
    const engine::TemporaryFolder folder("ridgeline-app-test-content");
    const std::filesystem::path& dir = folder.path();
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "scenes.json") << R"({"scenes": ["broken"]})";
    // The unknown component sits on a child object, so the error has to give the path "Level/Gate"
    // and not just the object's own name.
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
    // A bad command line gives 2, while the failed runs in the other tests give 1, so a script can
    // tell them apart.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("unknown option '--bogus'"), std::string::npos);
    EXPECT_NE(r.output.find("usage: ridgeline"), std::string::npos);
}

}  // namespace

namespace {

TEST(App, WindowedRunWithoutADisplayStopsWithAClearError) {
    const engine::TemporaryFolder data("ridgeline-app-test-nodisplay");
    // The video driver name does not exist, so opening a window fails even on a machine with a
    // display. The null sound driver keeps the result independent of sound hardware.
    Outcome r = ridgeline("--data-dir " + data.path().string() + " --seconds 1",
                          "SDL_VIDEODRIVER=nosuch ALSOFT_DRIVERS=null");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(App, LookingForASoundCardPrintsNoLibraryNoise) {
    // The windowed run opens the sound device before it finds there is no display.
    const engine::TemporaryFolder dir("ridgeline-app-test-sound");
    // ALSOFT_DRIVERS is left unset here, so the sound library probes the real backends, which is
    // when their own messages could reach the output.
    Outcome r = ridgeline("--data-dir " + dir.path().string() + " --seconds 1", "SDL_VIDEODRIVER=nosuch");
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("AL lib"), std::string::npos) << r.output;
    const bool silent = r.output.find("[info] Audio: no sound device; sound is off") != std::string::npos;
    // With a working device there must be no "Audio:" line at all. Any other audio message makes
    // both flags false and fails the test.
    const bool sound = r.output.find("Audio:") == std::string::npos;
    EXPECT_TRUE(silent || sound) << "one line says sound is off, or there is a sound device\n" << r.output;
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// What the player or a script hands the game from outside: each ends the run with exit code 1 and
// one line that says what is wrong, instead of a crash, a hang or a run reported as fine.
TEST(App, BadOutsideInputEndsTheRunWithOneClearLine) {
    const engine::TemporaryFolder folder("ridgeline-app-test-bad-input");
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "scenes" / "scenes.json") << R"({"scenes": ["huge"]})";
    // 1e400 is correct JSON grammar but lies beyond the largest double, about 1.8e308, so the
    // number itself has to be refused.
    std::ofstream(dir / "content" / "scenes" / "huge.json")
        << R"({"objects": [{"name": "Far", "position": [1e400, 0, 0]}]})";
    // Well-formed level scenes that hold nothing to ride.
    auto levelScene = [&](const std::string& name, const std::string& objects) {
        // Each call gets a content folder of its own, named by `name`, so the cases do not
        // overwrite each other's scene. The file name must equal the entry in scenes.json. The
        // returned assignment goes straight into a case's `env`.
        const fs::path content = dir / name;
        fs::create_directories(content / "scenes");
        std::ofstream(content / "scenes" / "scenes.json") << R"({"scenes": ["ingame_kovel_@6"]})";
        std::ofstream(content / "scenes" / "ingame_kovel_@6.json") << R"({"objects": )" + objects + "}";
        return "RIDGELINE_CONTENT_DIR=" + content.string();
    };
    // Starts with a space because it is appended directly to other arguments.
    const std::string data = " --data-dir " + (dir / "data").string();
    struct Case {
        const char* what;
        std::string args;
        std::string env;
        std::string line;
    };
    // The levelScene calls run while this array is built, so all content exists before the first
    // run starts. /dev/full fails every write with "no space left", and /dev/zero never ends, so
    // reading it as a script would not finish.
    const Case cases[] = {
        {"screenshot into a missing folder",
         "--headless --seconds 0.1 --size 64x64 --screenshot /no-such-folder/a.png", "",
         "cannot write screenshot /no-such-folder/a.png: No such file or directory"},
        {"screenshot onto a full disk", "--headless --seconds 0.1 --size 64x64 --screenshot /dev/full", "",
         "cannot write screenshot /dev/full: the disk is full"},
        {"windowed without a display", "--seconds 1" + data,
         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null", "no display"},
        {"a device as the input script", "--headless --level 1 --inputs /dev/zero", "",
         "/dev/zero: cannot use the input script: not a regular file"},
        {"a number too large for a double", "--headless --seconds 1",
         "RIDGELINE_CONTENT_DIR=" + (dir / "content").string(), "huge.json: number overflow parsing '1e400'"},
        {"a level scene without a level controller", "--headless --level 1" + data, levelScene("empty", "[]"),
         "the level scene 'ingame_kovel_@6' has no LevelHandler"},
        {"a level controller without levels", "--headless --level 1" + data,
         levelScene("nolevels", R"([{"name": "Levels", "components": [{"type": "LevelHandler"}]}])"),
         "LevelHandler on 'Levels': no level root for level 1 (AllLevels holds 0)"},
        {"a bike without its front wheel", "--headless --seconds 2 --level 1" + data,
         levelScene("nowheel", R"([{"name": "Levels", "components": [{"type": "LevelHandler",
              "AllLevels": ["Level01"], "AllVehicles": ["Bike"]}]},
             {"name": "Level01", "active": false, "children": [{"name": "Start"}]},
             {"name": "Bike", "active": false, "components": [{"type": "Rigidbody2D"}, {"type": "RBike"}]}])"),
         "RBike on 'Bike': no front wheel (field \"frontwheel\")"},
        {"ground whose collider has no shape", "--headless --seconds 2" + data,
         levelScene("noshape",
                    R"([{"name": "Ground", "components": [{"type": "EdgeCollider2D", "points": []}]}])"),
         "EdgeCollider2D on 'Ground': an edge needs at least 2 points; it has no shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome r = ridgeline(c.args, c.env);
        // EXPECT rather than ASSERT, so one failing case does not hide the results of those after
        // it.
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
    }
}

TEST(App, APadScriptRidesAndPressesThroughThePages) {
    const engine::TemporaryFolder folder("ridgeline-app-test-pad");
    // Writes a pad script and returns its path. The stream is a temporary that closes at the end
    // of its statement, so the text is in the file before the game opens it.
    auto script = [&](const std::string& name, const std::string& lines) {
        const fs::path file = folder.path() / name;
        std::ofstream(file) << lines;
        return file.string();
    };
    // Reads the number after the key in the report: the key with its colon and space is 5
    // characters, and stod stops at the first character that is no longer part of the number. A
    // report without the key gives 0.
    auto x = [](const Outcome& r) {
        const std::size_t at = r.output.find("\"x\": ");
        return at == std::string::npos ? 0.0 : std::stod(r.output.substr(at + 5));
    };
    // The baseline run touches nothing, so the distance check below measures the trigger and not a
    // bike that rolls by itself.
    const Outcome still = ridgeline("--headless --level 1 --seconds 5 --pad " + script("none", "0 none\n"));
    const Outcome gas = ridgeline("--headless --level 1 --seconds 5 --pad " + script("gas", "0 rt\n"));
    ASSERT_EQ(gas.exitCode, 0) << gas.output;
    EXPECT_GT(x(gas), x(still) + 20) << "the right trigger is the gas\n" << gas.output << still.output;

    // X opens the garage on the loading screen, which then holds the level back.
    const Outcome garage =
        ridgeline("--headless --scene MENU_VELTRAMOND --seconds 4 --pad " + script("x", "0.3 x\n0.4 none\n"));
    ASSERT_EQ(garage.exitCode, 0) << garage.output;
    // The button is down from 0.3 s to 0.4 s. Untouched, the loading bar would ask for the in-game
    // scene at about 2 s, so still being in the menu after 4 s shows that the open garage holds it
    // back.
    EXPECT_NE(garage.output.find("{\"scene\": \"MENU_VELTRAMOND\""), std::string::npos) << garage.output;
    EXPECT_NE(ridgeline("--headless --seconds 1 --pad " + script("bad", "0 jump\n"))
                  .output.find("cannot use the pad script"),
              std::string::npos);
}

// A headless run keeps its settings in a temporary folder; stopping it by a signal still removes
// the folder, and the run ends with exit code 1 and says why.
TEST(App, StopSignalsEndAHeadlessRunAndRemoveItsTemporaryFolder) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const engine::TemporaryFolder folder("ridgeline-app-test-signal");
        const fs::path& tmp = folder.path();
        // TMPDIR points into this test's folder, so the game's temporary folder appears where the
        // test can watch it. 86400 seconds is a whole day, so only the signal ends the run.
        fixtures::ChildProcess game(
            "env TMPDIR=" + tmp.string() + " " RIDGELINE_EXE " --headless --seconds 86400",
            (tmp / "output.txt").string());
        // rfind with position 0 is a prefix test. The captured output.txt lies in the same folder
        // and does not match.
        auto holdsTemporaryFolder = [&] {
            for (const auto& entry : fs::directory_iterator(tmp))
                if (entry.path().filename().string().rfind("ridgeline-", 0) == 0) return true;
            return false;
        };
        // The signal must wait until the folder exists. Sent earlier, it could end the run before
        // there was anything to remove, and the last check would pass without proving anything.
        ASSERT_TRUE(fixtures::eventually(30, holdsTemporaryFolder));
        game.signal(signal);
        const std::optional<int> status = game.waitFor(30);
        ASSERT_TRUE(status) << "still running after the signal";
        // Read only after the process has ended, so the output is complete.
        std::ifstream in(tmp / "output.txt");
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The status is the raw wait status. WIFEXITED is false for a process killed by the
        // signal, so this passes only when the game handled the signal and exited by itself with
        // 1.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << output;
        // The common start of the three signal names, so one check serves every pass of the loop.
        EXPECT_NE(output.find("stopped by SIG"), std::string::npos) << output;
        EXPECT_FALSE(holdsTemporaryFolder());
    }
}

// A write past the file-size limit fails and is logged; the game is not killed by SIGXFSZ.
TEST(App, AWritePastTheFileSizeLimitIsLoggedAndTheRunGoesOn) {
    const engine::TemporaryFolder folder("ridgeline-app-test-file-size");
    const fs::path& dir = folder.path();
    // 64 blocks of 512 bytes: room to open the store, not to write a finished level into it.
    Outcome r = ridgeline("--headless --level 1 --inputs " + fs::path(RIDGELINE_CONTENT_DIR).string() +
                              "/levels/inputs/level01.txt --data-dir " + (dir / "data").string(),
                          "ulimit -f 64;");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("cannot write key 'leveldata'"), std::string::npos) << r.output;
    // The level still counts as complete although its result could not be stored, so a failed save
    // does not undo the ride.
    EXPECT_NE(r.output.find("\"outcome\": \"complete\""), std::string::npos) << r.output;
}

}  // namespace
