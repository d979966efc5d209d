#pragma once
// Opening the settings database: checks, journal settings, schema, and recovery from a bad file.

#include <filesystem>
#include <string>

struct sqlite3;

namespace engine {

/// An open connection to `file` with the settings table in place, in WAL mode with full syncs; or
/// null, with the reason logged, when no usable file can be had. A file that is not a database,
/// fails its integrity check or holds no settings table is moved aside (see Store::open) and a fresh
/// one is created in its place. The caller closes the connection.
sqlite3* openSettingsFile(const std::filesystem::path& file);

/// The last error on `db` (or of `code` without one) for a log line; a full disk or a file at
/// its size limit says so rather than "disk I/O error".
std::string describeStoreError(sqlite3* db, int code);

/// True for an error that means another connection holds the lock (busy or locked).
bool isBusy(int code);

/// How long a connection waits for another one's lock before a statement gives up.
inline constexpr int kBusyMilliseconds = 2000;

}  // namespace engine
