#include "engine/platform/platform.h"

namespace engine {

void addPlatformServices(Engine& engine, const PlatformSettings& settings) {
    engine.emplace<Vibration>(settings.useDevices);
    engine.emplace<AppInfo>(settings.applicationId, settings.storeHost, settings.catalogueAddress);
    engine.emplace<AddressOpener>(settings.storeHost, settings.useDevices ? AddressOpener::desktopLauncher()
                                                                          : AddressOpener::Launcher{});
    engine.add(std::unique_ptr<Advertising>(std::make_unique<DesktopAdvertising>(engine, settings.adverts)));
}

}  // namespace engine
