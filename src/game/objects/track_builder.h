#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "objects/track_design.h"

namespace game {

/// Builds the objects of the tracks from their designs, as the prefab file "Levels": a root
/// "Levels" whose children "Level01" ... are the level roots, all inactive. A level root carries
/// the theme's LevelData and holds, in this order: "StartPoint" (always the first child),
/// "Ground" (a CollisionConverter over one drawn piece per ground run, each with one "Edge" child
/// holding its EdgeCollider2D), "Water" ("waterTrigger" pools), "Hazards" (plain triggers:
/// "Spikes" and the "DeadZone"s below chasms), "Props" ("Wool", the "switchelectric" floor switch
/// and its "ElectricGate" of three "electric" beams), "Levers" (only in levels that have them: the
/// props worked by LeverObjects, objects/track_levers.h), "Finish" (tagged "completetrig", its first
/// child the hidden "FinishEffect") and "Environment" (scenery the theme shows).
///
/// The prefab is made by a tool and kept in the content folder, so a level loads as plain scene
/// data and every run of it is built the same way.
class TrackBuilder {
public:
    /// Component types of other subsystems the objects may carry; each is left out while the
    /// program does not register it, so the prefab always loads.
    struct Types {
        bool levelData = true;      ///< the theme on each level root
        bool switchHandler = true;  ///< the floor switch's behaviour

        /// The types this registry knows.
        static Types registeredIn(const engine::ComponentRegistry& registry) {
            return {registry.find("LevelData") != nullptr, registry.find("switchHandler") != nullptr};
        }
    };

    explicit TrackBuilder(Types types) : types_(types) {}

    /// The prefab file's text for these levels, in the order given (level 1 first).
    /// Throws engine::DataError naming the level when a prop does not stand on ground.
    std::string levelsPrefab(const std::vector<TrackDesign>& levels) const;

    /// Ground above which the start point is placed, world units.
    static constexpr float kStartLift = 1.2f;

private:
    Types types_;
};

}  // namespace game
