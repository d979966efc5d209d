/*
 * Exercises the store's reads and writes through real files: what each read returns for each kind
 * of key, awkward key bytes, a process killed after writing, writes the file system refuses, and a
 * directory that cannot exist. Most tests write, drop the store and open a second one on the same
 * directory, so the answers come from disk and not from memory. The two tests that would harm the
 * test process itself run in a forked child, which hands back its findings as text. A log capture
 * around the reads shows that healthy use logs nothing.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "store_fixture.h"

namespace engine::store_test {
namespace {

using StoreTest = StoreFixture;

// What every read says about one key after one kind of write.
struct KeyCase {
    const char* name;
    // Writes to the key "k", or does nothing; the other fields say what reads of "k" must then
    // return.
    std::function<void(Store&)> write;
    bool present;
    // A missing key and a key holding a string both read as 0, so only hasKey tells them apart
    // from a stored 0.
    int asInt;
    std::string asString;             // read without a default
    std::string asStringWithDefault;  // read with the default "dflt"
};

TEST_F(StoreTest, ReadsOfEachKindOfKeyBeforeAndAfterReopen) {
    // A key holds either an int or a string, and the later write decides which. After setInt 5
    // over "x", getString gives its default again; after "x" over 5, getInt gives 0. The string
    // "42" is not converted, so its int is 0 too.
    const std::vector<KeyCase> cases = {
        {"never written", [](Store&) {}, false, 0, "", "dflt"},
        {"int 7", [](Store& s) { s.setInt("k", 7); }, true, 7, "", "dflt"},
        {"int 0 is present", [](Store& s) { s.setInt("k", 0); }, true, 0, "", "dflt"},
        {"int minimum", [](Store& s) { s.setInt("k", INT_MIN); }, true, INT_MIN, "", "dflt"},
        {"int maximum", [](Store& s) { s.setInt("k", INT_MAX); }, true, INT_MAX, "", "dflt"},
        {"string", [](Store& s) { s.setString("k", "on"); }, true, 0, "on", "on"},
        {"empty string is present", [](Store& s) { s.setString("k", ""); }, true, 0, "", ""},
        {"numeric string stays a string", [](Store& s) { s.setString("k", "42"); }, true, 0, "42", "42"},
        {"int over string",
         [](Store& s) {
             s.setString("k", "x");
             s.setInt("k", 5);
         },
         true, 5, "", "dflt"},
        {"string over int",
         [](Store& s) {
             s.setInt("k", 5);
             s.setString("k", "x");
         },
         true, 0, "x", "x"},
        {"last write wins",
         [](Store& s) {
             s.setInt("k", 1);
             s.setInt("k", 2);
         },
         true, 2, "", "dflt"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory itself goes as well, so each case also relies on Store::open to create it.
        std::filesystem::remove_all(dir_);
        log::Capture capture;
        auto check = [&](const Store& s) {
            EXPECT_EQ(s.hasKey("k"), c.present);
            EXPECT_EQ(s.getInt("k"), c.asInt);
            EXPECT_EQ(s.getString("k"), c.asString);
            EXPECT_EQ(s.getString("k", "dflt"), c.asStringWithDefault);
        };
        {
            // The inner block closes the store before the second check, which must therefore find
            // the same answers in the file.
            auto store = Store::open(dir_);
            c.write(*store);
            check(*store);
        }
        check(*Store::open(dir_));
        EXPECT_EQ(logged(capture), "");
    }
}

TEST_F(StoreTest, OddKeysAndValuesAreKeptApartAndRoundTrip) {
    // Near twins must stay separate keys: "nul" against ten bytes with a zero inside, and
    // "LevelData" against "leveldata". The explicit length 10 is needed because a std::string
    // built from a plain literal stops at the first zero byte.
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE settings; --",
        "?1",
        "%s%n",
        "",
        " leading and trailing ",
        "\xc3\xbc\x6e\xc3\xaf\x63\xc3\xb8\x64\xc3\xa9",
        std::string("nul\0inside", 10),
        "nul",
        "LevelData",
        "leveldata",
        std::string(10000, 'k'),
    };
    {
        auto store = Store::open(dir_);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The index makes each value unique, so two keys that ran together would show: "?1" is
            // at index 3 and must read back 103.
            store->setInt(keys[i], static_cast<int>(i) + 100);
            store->setString(keys[i] + "#s", keys[i] + std::string("\0value'\"", 8));
        }
    }
    log::Capture capture;
    auto store = Store::open(dir_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 100);
        EXPECT_EQ(store->getString(keys[i] + "#s"), keys[i] + std::string("\0value'\"", 8));
    }
    // The table name appears inside one of the keys but was never a key of its own.
    EXPECT_FALSE(store->hasKey("settings"));
    EXPECT_EQ(logged(capture), "");
}

// The child is killed by SIGKILL the moment its last call returns: no destructor, no close, no
// checkpoint. Everything it wrote must be in the file, also when writes do not wait for the disk.
TEST_F(StoreTest, WriteSurvivesKillRightAfterTheCallReturns) {
    for (const auto& [name, durability] :
         {std::pair{"synced", Durability::Synced}, {"throwaway", Durability::Throwaway}}) {
        SCOPED_TRACE(name);
        // Each durability gets its own directory, so the second round cannot read what the first
        // one wrote.
        const std::filesystem::path dir = dir_ / name;
        // The init-capture copies durability because a C++17 lambda cannot capture a structured
        // binding by name.
        const ChildResult child = runInChild([&, durability = durability] {
            auto store = Store::open(dir, durability);
            // Ten writes to one key; only the last, 5000, may come back.
            for (int coins = 500; coins <= 5000; coins += 500) store->setInt("coinsdata", coins);
            store->setString("music", "off");
            // The int that follows must replace this string, also after recovery, so the later
            // string read gives "dflt".
            store->setString("vehicledata", "100000000000000");
            store->setInt("vehicledata", 3);
            std::raise(SIGKILL);
            // Reached only if the signal failed to kill; the child then exits normally and the
            // WIFSIGNALED check prints this text.
            return std::string("still alive after SIGKILL");
        });
        ASSERT_TRUE(WIFSIGNALED(child.status)) << child.report;
        ASSERT_EQ(WTERMSIG(child.status), SIGKILL);
        // The log was left unmerged, so the values really come back through crash recovery.
        ASSERT_TRUE(std::filesystem::exists(dir / "settings.db-wal"));

        log::Capture capture;
        auto store = Store::open(dir);
        EXPECT_EQ(store->getInt("coinsdata"), 5000);
        EXPECT_EQ(store->getString("music"), "off");
        EXPECT_EQ(store->getInt("vehicledata"), 3);
        EXPECT_EQ(store->getString("vehicledata", "dflt"), "dflt");
        EXPECT_EQ(logged(capture), "");
    }
}

// The child may not grow any file, so the store's writes fail for real in the file system.
TEST_F(StoreTest, RefusedWriteIsLoggedKeptInMemoryAndLeavesTheFileAsItWas) {
    // The limit set here binds the whole process, so it must stay in a child. Failed expectations
    // there would not reach the parent's test result, hence the report string.
    const ChildResult child = runInChild([&]() -> std::string {
        log::Capture capture;
        auto store = Store::open(dir_);
        store->setInt("coinsdata", 100);
        if (!capture.lines().empty()) return "a write failed before the limit: " + logged(capture);

        // By default SIGXFSZ ends the process; ignored, it lets the write call return an error
        // that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft limit of 0 bytes covers regular files, not the pipe that carries the report
        // back.
        const rlimit noGrowth{0, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &noGrowth) != 0) return "setrlimit failed";
        store->setInt("coinsdata", 600);
        store->setString("music", "off");

        std::string report;
        if (!capture.contains("cannot write key 'coinsdata'")) report += "no error line for coinsdata; ";
        if (!capture.contains("cannot write key 'music'")) report += "no error line for music; ";
        if (!capture.contains(file().string())) report += "error lines do not name the file; ";
        if (store->getInt("coinsdata") != 600) report += "coinsdata not 600 in memory; ";
        if (store->getString("music") != "off") report += "music not 'off' in memory; ";
        return report;
    });
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(child.report, "");

    log::Capture capture;
    auto store = Store::open(dir_);
    // Only the write made before the limit is on disk: 100 and not 600, and no music at all.
    EXPECT_EQ(store->getInt("coinsdata"), 100);
    EXPECT_FALSE(store->hasKey("music"));
    EXPECT_EQ(logged(capture), "");
}

TEST_F(StoreTest, UnusableDirectoryGivesAWorkingStoreInMemory) {
    writeFile(dir_ / "plain-file", "not a directory");
    log::Capture capture;
    // A path that runs through a plain file cannot be created as a directory, whatever the user's
    // rights.
    auto store = Store::open(dir_ / "plain-file" / "ridgeline");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.contains("cannot create the settings directory"));
    // An empty path is how a store in memory shows that it has no file.
    EXPECT_TRUE(store->file().empty());
    store->setInt("helpnum", 2);
    EXPECT_EQ(store->getInt("helpnum"), 2);
    EXPECT_EQ(readFile(dir_ / "plain-file"), "not a directory");
}

}  // namespace
}  // namespace engine::store_test
