#include "engine/store/settings_file.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// Opens that find the file locked by another copy starting at the same moment try again this
// often, waiting 20 ms, 40 ms, ... (about 5 s in all).
constexpr int kOpenRetries = 8;
// Bounds the search for a free name beside the file; far more than any player will collect.
constexpr int kMaxAsideCopies = 10000;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
    "WITHOUT ROWID";

enum class Verdict { Usable, Damaged, Unreachable };

struct Attempt {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Usable;
    std::string reason;
    bool busy = false;  // another connection held a lock the open needed
};

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs every row of `sql`; `firstValue` receives the first row's first column. SQLITE_OK or the
// failing code.
int run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    bool first = true;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstValue) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            *firstValue = text ? text : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Closes a connection to a file that is being given up on. No checkpoint on close: a damaged file's
// write-ahead log must travel aside with it unmerged, and must not be merged into it either.
void discard(sqlite3* db) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

Attempt reject(sqlite3* db, Verdict verdict, std::string reason) {
    discard(db);
    return {nullptr, verdict, std::move(reason)};
}

Attempt fail(sqlite3* db, int code) {
    const bool busy = isBusy(db ? sqlite3_extended_errcode(db) : code);
    Attempt attempt =
        reject(db, isDamage(code) ? Verdict::Damaged : Verdict::Unreachable, describeStoreError(db, code));
    attempt.busy = busy;
    return attempt;
}

Attempt tryOpen(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return fail(db, code);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyMilliseconds);

    // Checked before anything is written, so a bad file is moved aside as it was found.
    std::string integrity;
    if ((code = run(db, "PRAGMA integrity_check", &integrity)) != SQLITE_OK) return fail(db, code);
    if (integrity != "ok") return reject(db, Verdict::Damaged, "integrity check: " + integrity);

    // A database of some other shape under our name is as unusable to us as a damaged one.
    std::string tables;
    if ((code = run(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
                    &tables)) != SQLITE_OK) {
        return fail(db, code);
    }
    if (tables != "0") {
        sqlite3_stmt* probe = nullptr;
        code = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (code != SQLITE_OK) {
            return reject(db, Verdict::Damaged, std::string("not a settings table: ") + sqlite3_errmsg(db));
        }
    }

    // WAL with full syncs: each write is one fsynced commit, so it survives the process dying the
    // moment the call returns (and a power cut too).
    std::string mode;
    if ((code = run(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(db, code);
    if (mode != "wal") {
        log::info("settings store '" + file.string() + "' runs in journal mode '" + mode +
                  "' (no write-ahead log on this file system)");
    }
    if ((code = run(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(db, code);
    // Only a new file needs the table: asking again would take the write lock at every start.
    if (tables == "0" && (code = run(db, kCreateTable)) != SQLITE_OK) return fail(db, code);
    return {db, Verdict::Usable, {}};
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool isPresent(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// Renames `file` and its -wal and -shm to the first `<file>.corrupt-N` whose three names are all
// free, so an earlier copy is never overwritten. The new name, or nullopt with `why` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& why) {
    constexpr const char* kCompanions[] = {"-wal", "-shm"};
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        const std::filesystem::path target = withSuffix(file, ".corrupt-" + std::to_string(n));
        if (isPresent(target) || isPresent(withSuffix(target, "-wal")) ||
            isPresent(withSuffix(target, "-shm")))
            continue;
        std::error_code error;
        std::filesystem::rename(file, target, error);
        // A leftover log beside a fresh file would be replayed into it, so it must move too.
        for (const char* companion : kCompanions) {
            if (error || !isPresent(withSuffix(file, companion))) continue;
            std::filesystem::rename(withSuffix(file, companion), withSuffix(target, companion), error);
        }
        if (error) {
            why = error.message();
            return std::nullopt;
        }
        return target;
    }
    why = "too many earlier copies beside it";
    return std::nullopt;
}

void logMemoryOnly(const std::filesystem::path& file, const std::string& why) {
    log::error("cannot use settings store '" + file.string() + "' (" + why +
               "); settings are kept in memory for this run");
}

}  // namespace

std::string describeStoreError(sqlite3* db, int code) {
    if (db) code = sqlite3_extended_errcode(db);
    const int system = db ? sqlite3_system_errno(db) : 0;
    if ((code & 0xff) == SQLITE_FULL) return log::describeErrno(ENOSPC);
    if ((code & 0xff) == SQLITE_IOERR && (system == ENOSPC || system == EDQUOT || system == EFBIG))
        return log::describeErrno(system);
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

bool isBusy(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

sqlite3* openSettingsFile(const std::filesystem::path& file) {
    Attempt attempt = tryOpen(file);
    // Copies starting together meet where the busy timeout does not wait (switching on the log,
    // recovering it): they try again after a pause, longer each time.
    for (int retry = 0; attempt.busy && retry < kOpenRetries; ++retry) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20 << retry));
        attempt = tryOpen(file);
    }
    if (attempt.verdict == Verdict::Usable) return attempt.db;
    if (attempt.verdict == Verdict::Unreachable) {
        logMemoryOnly(file, attempt.reason);
        return nullptr;
    }

    std::string why;
    const std::optional<std::filesystem::path> aside = moveAside(file, why);
    if (!aside) {
        logMemoryOnly(file, attempt.reason + "; moving it aside failed: " + why);
        return nullptr;
    }
    log::error("settings store '" + file.string() + "' is damaged (" + attempt.reason + "); moved it to '" +
               aside->string() + "' and started a fresh store");
    Attempt fresh = tryOpen(file);
    if (fresh.verdict != Verdict::Usable) logMemoryOnly(file, fresh.reason);
    return fresh.db;
}

}  // namespace engine
