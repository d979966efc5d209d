#pragma once
// The public header of the platform services: vibration, the address opener, the application
// identifier, advertising, local notifications and analytics, each an interface with a desktop
// implementation.

#include "engine/core/engine.h"
#include "engine/platform/address_opener.h"
#include "engine/platform/advertising.h"
#include "engine/platform/app_info.h"
#include "engine/platform/desktop_advertising.h"
#include "engine/platform/desktop_analytics.h"
#include "engine/platform/desktop_notifications.h"
#include "engine/platform/platform_settings.h"
#include "engine/platform/vibration.h"

namespace engine {

/// Adds Vibration, AppInfo, AddressOpener and the desktop Advertising, Notifications and Analytics
/// services, built from
/// `settings`. Add them after Render and Ui, so the house advert draws over the UI canvases.
void addPlatformServices(Engine& engine, const PlatformSettings& settings);

}  // namespace engine
