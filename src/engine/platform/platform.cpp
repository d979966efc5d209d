/*
 * Hands the desktop platform services to the engine, with the useDevices flag deciding which of
 * them touch the real machine.
 */
#include "engine/platform/platform.h"

namespace engine {

void addPlatformServices(Engine& engine, const PlatformSettings& settings) {
    engine.emplace<Vibration>(settings.useDevices);
    engine.emplace<AppInfo>(settings.applicationId, settings.storeHost, settings.catalogueAddress);
    engine.emplace<AddressOpener>(settings.storeHost, settings.useDevices ? AddressOpener::desktopLauncher()
                                                                          : AddressOpener::Launcher{});
    engine.add(std::unique_ptr<Advertising>(std::make_unique<DesktopAdvertising>(engine, settings.adverts)));
    // An empty data folder must stay an empty path: joined with the file name it would become a
    // relative "notifications.json", kept in whatever directory the game was started from.
    engine.add(std::unique_ptr<Notifications>(std::make_unique<DesktopNotifications>(
        settings.dataDir.empty() ? std::filesystem::path{} : settings.dataDir / "notifications.json",
        settings.useDevices ? DesktopNotifications::desktopShower() : DesktopNotifications::Shower{})));
    // Devices in use means a windowed run, whose checks report whenever they finish.
    engine.add(std::unique_ptr<Analytics>(std::make_unique<DesktopAnalytics>(!settings.useDevices)));
}

}  // namespace engine
