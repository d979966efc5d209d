#pragma once
// A small engine for the services' tests: the stored settings in a fresh folder, tweens, the platform
// services as a headless run has them (short adverts, a recording address opener), the services'
// component types, and a level controller stand-in registered under the real one's name.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"

namespace services_test {

/// Records the reward operations the advertising manager calls by name, and on which thread.
class FakeLevelHandler : public engine::Behaviour {
public:
    FakeLevelHandler() {
        operation("SkipThisLevel", &FakeLevelHandler::SkipThisLevel);
        operation("CoinsReward", &FakeLevelHandler::CoinsReward);
    }
    void SkipThisLevel() { record("SkipThisLevel"); }
    void CoinsReward() { record("CoinsReward"); }

    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;

private:
    void record(std::string call) {
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
};

/// Two scenes, "start" (0) and "next" (1), built by the test's functions (empty without one).
class TwoScenes : public engine::SceneSource {
public:
    using Builder = std::function<void(engine::Scene&)>;
    const std::vector<std::string>& sceneNames() const override { return names_; }
    void buildScene(std::string_view name, engine::Scene& into) override {
        if (auto it = builders.find(std::string(name)); it != builders.end()) it->second(into);
    }
    engine::Object* prefab(std::string_view) override { return nullptr; }

    std::map<std::string, Builder> builders;

private:
    std::vector<std::string> names_{"start", "next"};
};

class ServicesWorld {
public:
    /// With `advertising` null the desktop service is used (0.1 s loads, 0.5 s adverts).
    explicit ServicesWorld(std::unique_ptr<engine::Advertising> advertising = nullptr);
    ~ServicesWorld();
    ServicesWorld(const ServicesWorld&) = delete;
    ServicesWorld& operator=(const ServicesWorld&) = delete;

    engine::Engine& engine() { return engine_; }
    engine::Store& store() { return *engine_.find<engine::Store>(); }
    engine::AddressOpener& opener() { return *engine_.find<engine::AddressOpener>(); }
    engine::Scene& scene() { return engine_.activeScene(); }
    /// What a load of the named scene builds.
    void setScene(const std::string& name, TwoScenes::Builder build) {
        scenes_->builders[name] = std::move(build);
    }

    void frame() { engine_.frame(kFrame); }
    void run(float seconds);

    static constexpr float kFrame = 1.0f / 60;
    static constexpr const char* kApplicationId = "com.ridgeline.testgame";

private:
    std::filesystem::path dataDir_;  // before the engine: the store inside it closes first
    engine::Engine engine_;
    TwoScenes* scenes_ = nullptr;
};

}  // namespace services_test
