#pragma once

#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace engine {

/// The application's identity on the phone store and the addresses built from it. Game code
/// finds it with `engine().find<AppInfo>()`.
class AppInfo : public Subsystem {
public:
    AppInfo(std::string applicationId, std::string storeHost, std::string catalogueAddress = {});

    /// The game's own store identifier.
    const std::string& applicationId() const { return applicationId_; }
    /// The host of the store's web site.
    const std::string& storeHost() const { return storeHost_; }
    /// Where the promotion catalogue is fetched from.
    const std::string& catalogueAddress() const { return catalogueAddress_; }

    /// The store app's page of an application: "market://details?id=" + id.
    static std::string storeAppAddress(std::string_view applicationId);
    /// The store web site's page of an application:
    /// "https://" + host + "/store/apps/details?id=" + id (the id percent-encoded).
    static std::string storeWebAddress(std::string_view storeHost, std::string_view applicationId);

private:
    std::string applicationId_;
    std::string storeHost_;
    std::string catalogueAddress_;
};

/// Percent-encodes everything but letters, digits and "-._~" (for query values).
std::string percentEncode(std::string_view text);

}  // namespace engine
