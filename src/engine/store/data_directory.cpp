/*
 * Chooses the settings folder from environment variables, and ties a scratch folder's lifetime to
 * an object. The file system calls report through an error_code, so a failure ends in a fallback
 * or an empty path.
 */
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace engine {

std::filesystem::path defaultDataDirectory() {
    // The XDG rules say a relative value is invalid and must be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset, here and for HOME below.
    if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / "ridgeline";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "ridgeline";

    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    if (error) here = ".";
    log::error("neither XDG_DATA_HOME nor HOME is set; the settings are stored in '" + here.string() + "'");
    return here;
}

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp fills in the six X's in place, so pattern holds the real name only after it
    // succeeds.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
