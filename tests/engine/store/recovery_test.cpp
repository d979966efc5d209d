/*
 * Checks what Store::open does with a settings.db it cannot use: the bad file is moved to a
 * numbered name beside it, the move is logged, and a working empty store takes its place. Each
 * table entry plants one kind of bad file; a shared loop then opens the store, compares the moved
 * copies with bytes noted beforehand, and reopens to see that the replacement lasts. A second test
 * shows that a file of zero bytes does not count as damage.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "store_fixture.h"

namespace engine::store_test {
namespace {

using RecoveryTest = StoreFixture;

// A real store file, big enough to span many pages, merged and closed.
void writeRealStore(const std::filesystem::path& file) {
    // The values alone take 400 × 200 = 80000 bytes, more than the 65536 the truncation case
    // insists on. The store closes when this function returns, so the caller can measure and cut
    // the file at once.
    auto store = Store::open(file.parent_path());
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(200, 'v'));
}

struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    // An empty suffix stands for settings.db itself.
    std::vector<std::string> movedFiles;  // suffixes of settings.db that must travel aside unchanged
};

// Bytes that no database starts with.
std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    // The fixed seed repeats the same bytes on every run; the first is 220, not the 'S' that opens
    // an SQLite header.
    for (char& b : bytes) b = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    return bytes;
}

TEST_F(RecoveryTest, BadFileIsMovedAsideLoggedAndReplacedWithAFreshStore) {
    const std::vector<BadFile> cases = {
        {"garbage bytes", [](const std::filesystem::path& file) { writeFile(file, garbage(8192)); }, {""}},
        {"short text", [](const std::filesystem::path& file) { writeFile(file, "leveldata=12\n"); }, {""}},
        {"garbage with a leftover log and index",
         [](const std::filesystem::path& file) {
             writeFile(file, garbage(4096));
             writeFile(withSuffix(file, "-wal"), garbage(100));
             writeFile(withSuffix(file, "-shm"), garbage(50));
         },
         {"", "-wal"}},
        {"truncated real database",
         [](const std::filesystem::path& file) {
             writeRealStore(file);
             const std::uintmax_t size = std::filesystem::file_size(file);
             ASSERT_GT(size, 16 * 4096u);
             // Cutting the end off leaves SQLite's header intact, so the file still looks like a
             // database but lacks pages.
             std::filesystem::resize_file(file, size / 2);
         },
         {""}},
        {"database of another shape",
         [](const std::filesystem::path& file) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             // This is a sound SQLite file whose settings table has only a name column; it must be
             // treated like a damaged one.
             ASSERT_EQ(
                 sqlite3_exec(db, "CREATE TABLE settings (name TEXT); INSERT INTO settings VALUES ('x')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
             sqlite3_close(db);
         },
         {""}},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies left by the previous case would shift the numbering: with only .corrupt-1
        // present, the store must choose .corrupt-2.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // An earlier copy moved aside, and a file that is none of the store's business.
        writeFile(withSuffix(file(), ".corrupt-1"), "earlier copy");
        writeFile(dir_ / "notes.txt", "keep me");
        c.make(file());
        std::vector<std::string> before;
        // These bytes must be read before the open, which moves the files away.
        for (const std::string& suffix : c.movedFiles) before.push_back(readFile(withSuffix(file(), suffix)));
        const bool hadIndex = std::filesystem::exists(withSuffix(file(), "-shm"));

        log::Capture capture;
        auto store = Store::open(dir_);
        const std::filesystem::path aside = withSuffix(file(), ".corrupt-2");
        EXPECT_TRUE(capture.contains("settings store '" + file().string() + "' is damaged"));
        EXPECT_TRUE(capture.contains("moved it to '" + aside.string() + "'"));
        for (std::size_t i = 0; i < c.movedFiles.size(); ++i) {
            EXPECT_TRUE(readFile(withSuffix(aside, c.movedFiles[i])) == before[i])
                << "settings.db" << c.movedFiles[i];
        }
        // The -shm is a scratch index that SQLite rewrites on open, so only its move is checked.
        EXPECT_TRUE(!hadIndex || std::filesystem::exists(withSuffix(aside, "-shm")));
        EXPECT_EQ(readFile(withSuffix(file(), ".corrupt-1")), "earlier copy");
        EXPECT_EQ(readFile(dir_ / "notes.txt"), "keep me");

        EXPECT_EQ(store->file(), file());
        // The truncated store once held key0, so its absence shows that nothing was carried over.
        EXPECT_FALSE(store->hasKey("key0"));
        store->setInt("leveldata", 4);
        // The store is closed first, so the 4 below has to come from the replacement file.
        store.reset();
        log::Capture reopened;
        EXPECT_EQ(Store::open(dir_)->getInt("leveldata"), 4);
        EXPECT_EQ(logged(reopened), "");
    }
}

TEST_F(RecoveryTest, EmptyFileIsAFreshStoreNotDamage) {
    writeFile(file(), "");
    log::Capture capture;
    auto store = Store::open(dir_);
    store->setString("IsRated", "true");
    EXPECT_EQ(store->getString("IsRated", "false"), "true");
    EXPECT_EQ(logged(capture), "");
    EXPECT_FALSE(std::filesystem::exists(withSuffix(file(), ".corrupt-1")));
}

}  // namespace
}  // namespace engine::store_test
