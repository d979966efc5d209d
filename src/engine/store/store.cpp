/*
 * Keeps the settings in a map in memory with a SQLite file behind it. Opening reads the table into
 * the map once; the getters then look only at the map, while the setters change the map first and
 * pass the stored value on to the file. A write that meets another connection's lock leaves its
 * key in a waiting set, which later successful writes and the destructor work off with the map's
 * current values. A null connection turns file writes off and leaves the map working alone.
 */
#include "engine/store/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/settings_file.h"

namespace engine {
namespace {

// A plain INSERT would fail on the primary key when the key is already stored; the conflict clause
// turns that case into an update.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";

std::string inQuotes(std::string_view key) {
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted.append(1, '\'').append(key).append(1, '\'');
    return quoted;
}

// Writes still kept out by another program at close get this many more waits for its lock.
constexpr int kClosingAttempts = 3;
// A write during play waits no longer than this for another copy's lock (theirs are a few ms).
constexpr int kWriteWaitMilliseconds = 250;

// The column's text with its full length: keys and values may hold NUL bytes.
std::string columnText(sqlite3_stmt* statement, int column) {
    // Fetched before the length is asked for: the fetch may convert the value, and the byte count
    // has to describe the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::filesystem::path& directory, Durability durability) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        log::error("cannot create the settings directory '" + directory.string() + "' (" + error.message() +
                   "); settings are kept in memory for this run");
        return std::unique_ptr<Store>(new Store({}, nullptr));
    }
    const std::filesystem::path file = directory / "settings.db";
    sqlite3* db = openSettingsFile(file);
    // Overrides the synchronous=FULL that openSettingsFile set. If this fails, the store still
    // works, only with the slower syncs.
    if (db && durability == Durability::Throwaway &&
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        log::info("settings store '" + file.string() + "' keeps waiting for the disk (" + sqlite3_errmsg(db) +
                  ")");
    return std::unique_ptr<Store>(new Store(db ? file : std::filesystem::path(), db));
}

Store::Store(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {
    if (!db_) return;
    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
        log::error("cannot prepare writes to settings store '" + file_.string() + "' (" +
                   sqlite3_errmsg(db_) + "); settings are kept in memory for this run");
        // Closed here because the destructor will see a null db_; from then on write() returns at
        // once.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        file_.clear();
        return;
    }
    load();
    // Set after load(), so that the one full read still has the longer wait of kBusyMilliseconds.
    sqlite3_busy_timeout(db_, kWriteWaitMilliseconds);
}

Store::~Store() {
    // The last chance for writes another copy of the game kept out: wait for it a while longer.
    for (int attempt = 0; attempt < kClosingAttempts && !waiting_.empty(); ++attempt)
        retryWaiting(kBusyMilliseconds);
    if (!waiting_.empty())
        log::error("settings store '" + file_.string() + "' stayed locked by another program; " +
                   std::to_string(waiting_.size()) + " changed settings were not written");
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

void Store::load() {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(select)) == SQLITE_ROW) addRow(select);
    }
    // Reached with an error from either the prepare or a step; rows read before the failure stay
    // in the map.
    if (code != SQLITE_DONE) {
        log::error("cannot read all of settings store '" + file_.string() + "' (" + sqlite3_errmsg(db_) +
                   ")");
    }
    sqlite3_finalize(select);
}

void Store::addRow(sqlite3_stmt* row) {
    std::string key = columnText(row, 0);
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            // Only this store writes the file, but a hand-edited value must not wrap around.
            const sqlite3_int64 wide = sqlite3_column_int64(row, 1);
            // For example, a stored 3000000000 reads as 2147483647.
            const sqlite3_int64 narrow = std::clamp<sqlite3_int64>(wide, std::numeric_limits<int>::min(),
                                                                   std::numeric_limits<int>::max());
            values_.emplace(std::move(key), static_cast<int>(narrow));
            break;
        }
        case SQLITE_TEXT:
            values_.emplace(std::move(key), columnText(row, 1));
            break;
        default:
            log::error("settings store '" + file_.string() + "' holds key " + inQuotes(key) +
                       " with a value that is neither int nor string; it reads as absent");
    }
}

const Store::Value* Store::findValue(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool Store::hasKey(std::string_view key) const {
    return findValue(key) != nullptr;
}

int Store::getInt(std::string_view key) const {
    const Value* value = findValue(key);
    // get_if gives null for the other type, so a string "7" reads as 0 and is not converted.
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : 0;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
    const Value* value = findValue(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(fallback);
}

void Store::setInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        write(key, values_.emplace(std::string(key), value).first->second);
    } else {
        // Assigning to the variant also switches its type when the key held a string.
        it->second = value;
        write(key, it->second);
    }
}

void Store::setString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        write(key, values_.emplace(std::string(key), std::string(value)).first->second);
    } else {
        it->second = std::string(value);
        write(key, it->second);
    }
}

void Store::write(std::string_view key, const Value& value) {
    if (!db_) return;
    const int code = upsert(key, value);
    if (code == SQLITE_DONE) {
        // The key may be waiting from an earlier locked write; its newest value has just been
        // stored, so it needs no second write.
        waiting_.erase(std::string(key));
        // This success suggests the lock is free, so the backlog is tried now, without waiting if
        // the lock returns.
        retryWaiting(0);
        return;
    }
    if (isBusy(code)) {
        // Another program (a second copy of the game) holds the file: the value is written on a
        // later write or at close. Meanwhile writes do not wait for the lock, so play never stalls.
        if (waiting_.empty())
            log::info("settings store '" + file_.string() + "' is locked by another program; " +
                      "changed settings are written once it is free");
        // Only the key is kept. Setting one key to 3, 4 and 5 under a lock leaves one entry, and
        // the retry writes 5.
        waiting_.insert(std::string(key));
        sqlite3_busy_timeout(db_, 0);
        return;
    }
    // Unlike a lock, such an error does not queue the key.
    log::error("cannot write key " + inQuotes(key) + " to settings store '" + file_.string() + "' (" +
               describeStoreError(db_, code) + "); the new value is kept in memory for this run");
}

void Store::retryWaiting(int busyMilliseconds) {
    if (waiting_.empty()) return;
    sqlite3_busy_timeout(db_, busyMilliseconds);
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        const Value* value = findValue(*it);
        const int code = value ? upsert(*it, *value) : SQLITE_DONE;
        // Stopping here keeps this key and the rest queued, and avoids paying the lock wait once
        // per key.
        if (code != SQLITE_DONE) return;
        it = waiting_.erase(it);
    }
    // Reached only when the whole backlog is written; a failed key returns earlier and leaves the
    // caller's timeout in force.
    sqlite3_busy_timeout(db_, kWriteWaitMilliseconds);
}

int Store::upsert(std::string_view key, const Value& value) {
    // Bound, never spliced into the SQL: keys and values are arbitrary text.
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so key and value
        // must stay unchanged until the bindings are cleared below.
        sqlite3_bind_text64(upsert_, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int code = sqlite3_step(upsert_);
    if (code != SQLITE_DONE) code = sqlite3_extended_errcode(db_);
    // A stepped statement must be reset before it can be bound again; clearing then drops the
    // pointers to text that may not outlive this call.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return code;
}

}  // namespace engine
