#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace engine {

std::filesystem::path defaultDataDirectory() {
    // The XDG rules say a relative value is invalid and must be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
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

}  // namespace engine
