// Several copies of the game on one data folder: every write lands, none falls back to memory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "store_fixture.h"

namespace engine::store_test {
namespace {

using ContentionTest = StoreFixture;

constexpr int kCopies = 6;
constexpr int kKeysEach = 20;

std::string keyOf(int copy, int n) {
    return "copy" + std::to_string(copy) + "-key" + std::to_string(n);
}

/// What went wrong for one copy: a line that says its store went to memory or a write failed.
std::string problems(const log::Capture& capture) {
    std::string out;
    for (const log::Capture::Line& line : capture.lines())
        if (line.level == log::Level::Error) out += line.text + "\n";
    return out;
}

TEST_F(ContentionTest, SixCopiesStartingTogetherOnAFreshFolderAllLandTheirWrites) {
    // The copies collide on the new file's first moments in only some rounds: enough rounds that
    // a store which gives up on a locked file is caught nearly every time.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const std::filesystem::path dir = dir_ / ("round" + std::to_string(round));
        // The copies wait at a pipe and start the moment it closes.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<std::pair<pid_t, int>> copies;  // pid, report pipe
        for (int copy = 0; copy < kCopies; ++copy) {
            int report[2];
            ASSERT_EQ(pipe(report), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(gate[1]);
                close(report[0]);
                char ignored;
                (void)!read(gate[0], &ignored, 1);
                std::string text;
                {
                    log::Capture capture;
                    auto store = Store::open(dir);
                    for (int n = 0; n < kKeysEach; ++n) store->setInt(keyOf(copy, n), n + 1);
                    store.reset();
                    text = problems(capture);
                }
                (void)!write(report[1], text.data(), text.size());
                _exit(0);
            }
            close(report[1]);
            copies.emplace_back(pid, report[0]);
        }
        close(gate[0]);
        close(gate[1]);
        for (auto [pid, report] : copies) {
            std::string text;
            char buffer[256];
            for (ssize_t got; (got = read(report, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
            close(report);
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(text, "");
        }
        auto store = Store::open(dir);
        int missing = 0;
        for (int copy = 0; copy < kCopies; ++copy)
            for (int n = 0; n < kKeysEach; ++n) missing += store->getInt(keyOf(copy, n)) != n + 1;
        EXPECT_EQ(missing, 0);
    }
}

// Another program holds the write lock for longer than a write waits: the values are written
// once it lets go (here: while the store closes), not lost to memory.
TEST_F(ContentionTest, WritesKeptOutByAnotherProgramsLockLandOnceItLetsGo) {
    Store::open(dir_)->setInt("before", 1);
    // The other program: takes the write lock, says so, keeps it a second, then commits.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(ready[0]);
        sqlite3* db = nullptr;
        const bool locked =
            sqlite3_open(file().c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO settings VALUES ('holder', 7)", nullptr,
                         nullptr, nullptr) == SQLITE_OK;
        (void)!write(ready[1], locked ? "y" : "n", 1);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        _exit(committed ? 0 : 1);
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');
    {
        log::Capture capture;
        auto store = Store::open(dir_);
        store->setInt("leveldata", 12);
        store->setString("music", "off");
        store->setInt("leveldata", 13);
        EXPECT_EQ(store->getInt("leveldata"), 13);
        store.reset();  // waits for the lock to go
        EXPECT_EQ(problems(capture), "");
    }
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = Store::open(dir_);
    EXPECT_EQ(store->getInt("leveldata"), 13);
    EXPECT_EQ(store->getString("music"), "off");
    EXPECT_EQ(store->getInt("holder"), 7);
    EXPECT_EQ(store->getInt("before"), 1);
}

}  // namespace
}  // namespace engine::store_test
