#pragma once
// A hand-built in-game scene around one level controller: 50 level roots with their start points,
// 13 vehicles, the opponents, the pages with their animated items, stars, labels and switches.
// The vehicles' own behaviours stay switched off, so the level flow is tested alone.

#include <string>
#include <vector>

#include "bike/rbike.h"
#include "engine/store/store.h"
#include "game_world.h"
#include "level/helpmanager.h"
#include "level/level_handler.h"

namespace level_test {

class LevelRig {
public:
    /// Stores `leveldata` (none: leaves it absent) and builds the scene; the level starts on the
    /// first frame (`startLevel`).
    explicit LevelRig(int storedLevel);

    engine::Engine& engine() { return world.engine(); }
    engine::Store& store() { return *engine().find<engine::Store>(); }
    LevelHandler& handler() { return *handler_; }
    /// Runs the level start (the controller's first frame).
    void startLevel() { world.frame(); }
    /// Runs frames until `seconds` of game time have passed since `from`.
    void runUntil(double from, double seconds);
    double now() { return engine().time().preciseTime(); }

    engine::Object& object(const std::string& path) { return *engine().activeScene().findPath(path); }
    engine::Object& vehicle(int number) { return handler_->AllVehicles.at(number - 1)->object(); }

    fixtures::GameWorld world;

private:
    engine::Object& make(const std::string& name, engine::Object* parent, bool active = true);
    engine::Ref<engine::Text> label(const std::string& name, engine::Object* parent);
    LevelHandler* handler_ = nullptr;
};

}  // namespace level_test
