/*
 * Builds the small engine the service tests run on and removes its data folder afterwards. The
 * constructor adds store, tweens and platform services first, then component types, and only then
 * the scene source and the first scene.
 */
#include "services_world.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "services/register_services.h"

namespace services_test {

namespace {

std::filesystem::path freshFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "ridgeline-services-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

}  // namespace

ServicesWorld::ServicesWorld(std::unique_ptr<engine::Advertising> advertising) : dataDir_(freshFolder()) {
    engine_.add(engine::Store::open(dataDir_));
    engine_.emplace<engine::Tweens>();
    engine::PlatformSettings settings = engine::PlatformSettings::forRun(true);
    settings.applicationId = kApplicationId;
    settings.storeHost = "store.example.com";
    settings.adverts.loadSeconds = 0.1f;
    settings.adverts.showSeconds = 0.5f;
    if (advertising) {
        // A caller's own advertising bypasses addPlatformServices, so the two services the tests
        // look up are added by hand.
        engine_.emplace<engine::AppInfo>(settings.applicationId, settings.storeHost);
        engine_.emplace<engine::AddressOpener>(settings.storeHost, engine::AddressOpener::Launcher{});
        engine_.add(std::move(advertising));
    } else {
        engine::addPlatformServices(engine_, settings);
    }
    game::registerServiceComponents(engine_.registry());
    engine_.registry().add<FakeLevelHandler>("LevelHandler");
    auto scenes = std::make_unique<TwoScenes>();
    scenes_ = scenes.get();
    engine_.setSceneSource(std::move(scenes));
    engine_.newScene("start");
}

ServicesWorld::~ServicesWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void ServicesWorld::run(float seconds) {
    // Rounds to whole frames: 0.5 s gives 30, even if the division lands just below.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) frame();
}

}  // namespace services_test
