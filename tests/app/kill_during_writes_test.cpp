// The stored progress survives the game being killed at any moment around a level's end, when
// it writes the new level, the coins and the rest: the file stays sound and "leveldata" never
// goes back.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs at once, each on a data folder of its own, so hundreds of kills take little time.
constexpr int kStreams = 4;
#if defined(RIDGELINE_ASAN)
constexpr int kKillsPerStream = 10;  // a sanitized start is ten times slower; the store is the same
#else
constexpr int kKillsPerStream = 50;
#endif
// Levels ridden in turn from level 1; past the last a stream starts again on a fresh folder.
constexpr int kLastLevel = 6;
// A kill comes at a moment drawn within this share either side of when the level's writes are
// thought to come. Each kill moves that moment by kStep towards where it found the writes; a run
// that ended before its kill moves it three steps earlier, as such a run killed nothing.
constexpr double kSpread = 0.05;
constexpr double kStep = 0.02;
// Where the writes are first thought to come in a run left alone: shortly before its end (the run
// goes on for two seconds of game time after the level's end, and then closes).
constexpr double kWritesNearTheEnd = 0.9;

std::string inputsOf(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    return (fs::path(RIDGELINE_CONTENT_DIR) / "levels" / "inputs" / name).string();
}

/// One data folder being ridden through levels 1 to kLastLevel, with a game that may be running.
struct Stream {
    fs::path root;
    int folder = 0;
    int stored = 1;  // the stored level after the last run
    // Seconds from a run's start to its level's writes, as this stream's runs find it: a kill
    // after them (or a run that ended first) moves it earlier, a kill before them later, so the
    // kills keep straddling the writes however fast the machine is today. 0: not known yet.
    double writesAt = 0;
    std::unique_ptr<fixtures::ChildProcess> game;
    Clock::time_point started;
    double killAt = 0;  // seconds after the start; 0: left to finish
    int kills = 0;
    int killedAfterTheWrite = 0;  // killed runs that had stored the next level already
    int completions = 0;

    fs::path data() const { return root / ("data" + std::to_string(folder)); }
};

/// The stored level, with the file checked: a damaged file is moved aside with an error line.
int storedLevel(const fs::path& data, std::string& problem) {
    engine::log::Capture capture;
    const int level = engine::Store::open(data)->getInt("leveldata");
    for (const auto& line : capture.lines())
        if (line.level == engine::log::Level::Error) problem += line.text + "\n";
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find("corrupt") != std::string::npos)
            problem += "moved aside: " + entry.path().string() + "\n";
    return level;
}

TEST(KillDuringWrites, StoreStaysSoundAndTheLevelNeverGoesBack) {
    const engine::TemporaryFolder folder("ridgeline-kill-during-writes");
    const fs::path& root = folder.path();
    std::mt19937 random(20261224);
    std::vector<Stream> streams(kStreams);
    // A fresh folder holds level 1 from the start, so a kill before the first write reads the same.
    auto freshFolder = [](const Stream& s) { engine::Store::open(s.data())->setInt("leveldata", 1); };
    for (int i = 0; i < kStreams; ++i) {
        streams[i].root = root / std::to_string(i);
        freshFolder(streams[i]);
    }
    auto start = [&](Stream& s) {
        const int level = s.stored;
        s.game = std::make_unique<fixtures::ChildProcess>(
            std::string(RIDGELINE_EXE) + " --headless --level " + std::to_string(level) + " --inputs " +
                inputsOf(level) + " --data-dir " + s.data().string(),
            (s.root / "output.txt").string());
        s.started = Clock::now();
        // The first run is left alone, to find when the writes come; the others die around them.
        s.killAt = s.writesAt * std::uniform_real_distribution<double>(1 - kSpread, 1 + kSpread)(random);
    };
    for (Stream& s : streams) start(s);

    int running = kStreams;
    while (running > 0) {
        running = 0;
        for (Stream& s : streams) {
            if (!s.game) continue;
            ++running;
            const double elapsed = std::chrono::duration<double>(Clock::now() - s.started).count();
            if (s.killAt > 0 && elapsed >= s.killAt) s.game->signal(SIGKILL);
            const std::optional<int> status = s.game->waitFor(0);
            if (!status) continue;
            const bool killed = WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
            if (!killed) {
                ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "a run left alone failed";
                ++s.completions;
            }
            s.kills += killed;
            s.game.reset();

            std::string problem;
            const int now = storedLevel(s.data(), problem);
            ASSERT_EQ(problem, "") << "after run " << s.kills + s.completions << " of " << s.data();
            ASSERT_GE(now, s.stored) << "leveldata went back in " << s.data();
            ASSERT_LE(now, s.stored + 1) << s.data();
            if (!killed) {
                ASSERT_EQ(now, s.stored + 1) << "a finished run did not store the next level";
            }
            const bool afterTheWrite = now > s.stored;
            s.killedAfterTheWrite += killed && afterTheWrite;
            if (s.writesAt == 0) {
                s.writesAt = kWritesNearTheEnd * elapsed;
            } else if (!killed) {
                s.writesAt *= 1 - 3 * kStep;
            } else {
                s.writesAt *= afterTheWrite ? 1 - kStep : 1 + kStep;
            }
            s.stored = now;
            if (s.stored > kLastLevel) {
                ++s.folder;
                s.stored = 1;
                freshFolder(s);
            }
            if (s.kills < kKillsPerStream) start(s);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    int kills = 0;
    int afterTheWrite = 0;
    for (const Stream& s : streams) {
        kills += s.kills;
        afterTheWrite += s.killedAfterTheWrite;
    }
    // The kills straddle the level's end: some came before its writes, some after.
    EXPECT_GT(afterTheWrite, 0);
    EXPECT_LT(afterTheWrite, kills);
    RecordProperty("kills", kills);
    RecordProperty("killedAfterTheWrite", afterTheWrite);
}

}  // namespace
