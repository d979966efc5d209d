#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

/// Opens addresses for the player: store pages, promoted apps, web pages. Only https, http and
/// market addresses are opened; anything else (file:, javascript:, a bare path, text with control
/// characters or spaces, overlong text) is refused with an error line. On desktop there is no store
/// app, so a market address ("market://details?id=X") opens the store's web page for the same
/// path and query on the configured store host instead.
///
/// Addresses come from outside (the promotion catalogue), so the desktop launcher runs one fixed
/// program with the address as its single argument, never through a shell.
class AddressOpener : public Subsystem {
public:
    /// Hands a checked address to the system; false when it could not be started.
    using Launcher = std::function<bool(const std::string& address)>;

    /// `launcher` null records and logs only (headless runs and tests).
    AddressOpener(std::string storeHost, Launcher launcher);

    /// Checks, maps and opens `address`. True when it was accepted and handed on.
    bool open(std::string_view address);
    /// Every address handed on so far (after mapping), oldest first.
    const std::vector<std::string>& opened() const { return opened_; }

    /// The address that would be opened for `address`, or "" when it is refused.
    std::string resolve(std::string_view address) const;
    /// Longest address accepted, in bytes.
    static constexpr std::size_t kMaxLength = 2048;

    /// Starts /usr/bin/xdg-open with the address and does not wait for it.
    static Launcher desktopLauncher();

private:
    std::string storeHost_;
    Launcher launcher_;
    std::vector<std::string> opened_;
};

}  // namespace engine
