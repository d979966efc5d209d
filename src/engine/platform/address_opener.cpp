#include "engine/platform/address_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr const char* kOpenProgram = "/usr/bin/xdg-open";

/// Lower-cased scheme of "scheme:rest", or "" when the text does not start with one.
std::string schemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(letter && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

/// Printable bytes only: a space or control character would let one address pose as another
/// (or as an option) in the program it is handed to.
bool printable(std::string_view address) {
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

/// The address for the log line: cut short and with unprintable bytes shown as '?'.
std::string forLog(std::string_view address) {
    constexpr std::size_t kShown = 120;
    std::string out;
    for (unsigned char c : address.substr(0, kShown))
        out += (c < ' ' || c == 0x7f) ? '?' : static_cast<char>(c);
    if (address.size() > kShown) out += "...";
    return out;
}

}  // namespace

AddressOpener::AddressOpener(std::string storeHost, Launcher launcher)
    : storeHost_(std::move(storeHost)), launcher_(std::move(launcher)) {}

std::string AddressOpener::resolve(std::string_view address) const {
    if (address.size() > kMaxLength || !printable(address)) return {};
    const std::string scheme = schemeOf(address);
    std::string_view rest = address.substr(scheme.size() + (scheme.empty() ? 0 : 1));
    if (scheme == "https" || scheme == "http") {
        // Only real web addresses: "//" and a host.
        if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return {};
        return std::string(address);
    }
    if (scheme == "market") {
        // "market://details?id=X" is the store app's page; the web site has it under /store/apps/.
        if (rest.substr(0, 2) == "//") rest.remove_prefix(2);
        if (rest.empty() || storeHost_.empty()) return {};
        return "https://" + storeHost_ + "/store/apps/" + std::string(rest);
    }
    return {};
}

bool AddressOpener::open(std::string_view address) {
    std::string target = resolve(address);
    if (target.empty()) {
        log::error("Address opener: refused \"" + forLog(address) +
                   "\" (only https, http and market addresses open)");
        return false;
    }
    log::info("Address opener: opening " + forLog(target));
    opened_.push_back(target);
    if (launcher_ && !launcher_(target)) {
        log::error("Address opener: could not start " + std::string(kOpenProgram) + " for " + forLog(target));
        return false;
    }
    return true;
}

AddressOpener::Launcher AddressOpener::desktopLauncher() {
    return [](const std::string& address) {
        if (access(kOpenProgram, X_OK) != 0) return false;
        // Everything the child needs is made before fork: only async-signal-safe calls follow it,
        // because the game has other threads (audio, adverts) whose locks the child inherits.
        std::array<char*, 3> argv{const_cast<char*>(kOpenProgram), const_cast<char*>(address.c_str()),
                                  nullptr};
        const pid_t child = fork();
        if (child < 0) return false;
        if (child == 0) {
            // The middle process exits at once, so the opener is adopted by init and never
            // becomes a zombie of the game, and the game does not wait for a browser.
            if (fork() == 0) {
                const int devNull = ::open("/dev/null", O_RDWR);
                if (devNull >= 0) dup2(devNull, STDIN_FILENO);
                execv(kOpenProgram, argv.data());
                _exit(127);
            }
            _exit(0);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
}

}  // namespace engine
