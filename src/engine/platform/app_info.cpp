/*
 * Chooses platform settings for a headless or normal run, and builds store page addresses,
 * percent-encoding the id that goes into the web one.
 */
#include "engine/platform/app_info.h"

#include "engine/platform/platform_settings.h"

namespace engine {

PlatformSettings PlatformSettings::forRun(bool headless) {
    PlatformSettings settings;
    settings.useDevices = !headless;
    // A normal run keeps the default advert timings; only useDevices is set for both kinds.
    if (headless) {
        // Quick enough that scripted runs barely wait, long enough to span several frames.
        settings.adverts.loadSeconds = 0.25f;
        settings.adverts.showSeconds = 0.5f;
        settings.adverts.waitForReports = true;
    }
    return settings;
}

AppInfo::AppInfo(std::string applicationId, std::string storeHost, std::string catalogueAddress)
    : applicationId_(std::move(applicationId)),
      storeHost_(std::move(storeHost)),
      catalogueAddress_(std::move(catalogueAddress)) {}

std::string AppInfo::storeAppAddress(std::string_view applicationId) {
    return "market://details?id=" + std::string(applicationId);
}

std::string AppInfo::storeWebAddress(std::string_view storeHost, std::string_view applicationId) {
    return "https://" + std::string(storeHost) + "/store/apps/details?id=" + percentEncode(applicationId);
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned, so a byte above 127 still shifts to an index of 0 to 15 in kHex. Text is
    // encoded byte by byte: '/' is 0x2F and becomes "%2F", and a two-byte UTF-8 letter such as C3
    // A9 becomes "%C3%A9".
    for (unsigned char c : text) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace engine
