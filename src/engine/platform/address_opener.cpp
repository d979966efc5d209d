#include "engine/platform/address_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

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
/// (or as an option) in the program it is handed to. Quotes, shell operators and angle brackets
/// never belong in the addresses we open and are how an address turns into a command in a
/// launcher further down that hands it to a shell, so they are refused too.
bool printable(std::string_view address) {
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f ||
            std::string_view("\"'`;|&$<>\\").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    return true;
}

/// Well-formed UTF-8 (no stray continuation bytes, overlong forms or surrogates).
bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80           ? 1
                                   : (c >> 5) == 0x6  ? 2
                                   : (c >> 4) == 0xe  ? 3
                                   : (c >> 3) == 0x1e ? 4
                                                      : 0;
        if (length == 0 || i + length > text.size()) return false;
        std::uint32_t code = length == 1 ? c : c & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

/// True when the authority of "//authority/path" names a user ("https://shop.example@evil.example/"
/// shows one host and goes to another).
bool hasUserInfo(std::string_view afterScheme) {
    const std::string_view authority = afterScheme.substr(2, afterScheme.find_first_of("/?#", 2) - 2);
    return authority.find('@') != std::string_view::npos;
}

/// The address for the log line: cut short and with unprintable bytes shown as '?'.
std::string forLog(std::string_view address) {
    constexpr std::size_t kShown = 120;
    std::string out;
    for (unsigned char c : address.substr(0, kShown))
        out += (c < ' ' || c >= 0x7f) ? '?' : static_cast<char>(c);
    if (address.size() > kShown) out += "...";
    return out;
}

}  // namespace

AddressOpener::AddressOpener(std::string storeHost, Launcher launcher)
    : storeHost_(std::move(storeHost)), launcher_(std::move(launcher)) {}

std::string AddressOpener::resolve(std::string_view address) const {
    if (address.size() > kMaxLength || !printable(address) || !validUtf8(address)) return {};
    const std::string scheme = schemeOf(address);
    std::string_view rest = address.substr(scheme.size() + (scheme.empty() ? 0 : 1));
    if (scheme == "https" || scheme == "http") {
        // Only real web addresses: "//" and a host.
        if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/' || hasUserInfo(rest)) return {};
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
