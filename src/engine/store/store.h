#pragma once
// The stored settings: a flat set of named integers and strings that outlives a run of the game.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Whether writes wait for the disk.
enum class Durability {
    /// Each write is on disk before it returns (a power cut keeps it too).
    Synced,
    /// Writes reach the file without waiting for the disk: for a folder deleted at the end of the
    /// run, where waiting buys nothing.
    Throwaway,
};

/// The persistent key-value store of integers and strings, kept in `<directory>/settings.db`.
/// A key holds one value of one type at a time; writing an int over a string replaces it, and the
/// other type's read then sees the key as absent. Keys and values are arbitrary text (quotes, NUL
/// bytes, any length). Main thread only.
///
/// Every write is committed before it returns, so a process killed right after keeps it; a Synced
/// store (the default) also waits for the disk.
/// A write that the disk refuses (full, read-only, I/O error) logs an error line; the value stays
/// readable from memory for the rest of the run and the previous stored value stays on disk.
/// A write kept out by another program's lock (a second copy of the game) is retried on later
/// writes and at close, without stalling the game meanwhile.
/// Reads are served from memory (the file is read once, on open).
class Store : public Subsystem {
public:
    /// Opens or creates `<directory>/settings.db`, creating the directory. Never null, never
    /// throws: a file that is not a database or fails its integrity check is renamed aside
    /// (`settings.db.corrupt-N`, with its -wal and -shm) with an error line, and a fresh store is
    /// started; when no file can be used at all the store logs why and keeps values in memory only.
    static std::unique_ptr<Store> open(const std::filesystem::path& directory,
                                       Durability durability = Durability::Synced);

    ~Store() override;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// Whether the key holds a value of either type.
    bool hasKey(std::string_view key) const;
    /// The int under the key; 0 when it is absent or holds a string.
    int getInt(std::string_view key) const;
    /// Stores an int under the key, replacing any value of either type.
    void setInt(std::string_view key, int value);
    /// The string under the key; `fallback` when it is absent or holds an int.
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    /// Stores a string under the key, replacing any value of either type.
    void setString(std::string_view key, std::string_view value);

    /// The database file; empty when the store runs in memory only.
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    Store(std::filesystem::path file, sqlite3* db);
    void load();
    void addRow(sqlite3_stmt* row);
    void write(std::string_view key, const Value& value);
    /// Writes the waiting keys' values, waiting at most that long for a lock; stops at the first
    /// still kept out.
    void retryWaiting(int busyMilliseconds);
    /// Runs the prepared upsert; SQLITE_DONE or the extended error code.
    int upsert(std::string_view key, const Value& value);
    const Value* findValue(std::string_view key) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;                       // null: memory only
    sqlite3_stmt* upsert_ = nullptr;              // kept prepared: every write runs it
    std::set<std::string, std::less<>> waiting_;  // keys whose latest value a lock kept off the disk
    Values values_;
};

/// Where the stored settings live by default: `$XDG_DATA_HOME/ridgeline`, else
/// `~/.local/share/ridgeline`; the current directory (with an error line) when HOME is unset too.
/// A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
std::filesystem::path defaultDataDirectory();

/// A fresh, empty folder of its own under the system's temporary directory (its name starts with
/// `prefix`), removed with everything in it when this goes. Headless runs keep their settings in
/// one, and so do tests. When the folder cannot be made, path() is empty and the object is false.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix = "ridgeline");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

}  // namespace engine
