#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "tracks/track_design.h"

namespace game {

/// Builds the objects of the tracks from their designs, one prefab file per level ("Level01" ...)
/// and the prefab "Levels" that lists them: a root "Levels" whose children "Level01" ... are
/// inactive stand-ins, each filled from its level's prefab when first switched on, so a run
/// builds only the level it plays. A level root carries
/// the theme's LevelData and holds, in this order: "StartPoint" (always the first child),
/// "Ground" (a CollisionConverter over one drawn piece per ground run, each with one "Edge" child
/// holding its EdgeCollider2D), "Water" ("waterTrigger" pools), "Hazards" (plain triggers:
/// "Spikes" and the "DeadZone"s below chasms), "Props" ("Wool", the "switchelectric" floor switch
/// and its "ElectricGate" of three "electric" beams), "Levers" (only in levels that have them: the
/// props worked by LeverObjects, tracks/track_levers.h), "Finish" (tagged "completetrig", its first
/// child the hidden "FinishEffect") and "Environment" (scenery the theme shows).
///
/// The build makes the prefabs from the level files (tools/tracks/make_levels), so a level loads
/// as plain scene data and every run of it is built the same way.
class TrackBuilder {
public:
    /// Component types of other subsystems the objects may carry; each is left out while the
    /// program does not register it, so the prefab always loads.
    struct Types {
        bool levelData = true;      ///< the theme on each level root
        bool switchHandler = true;  ///< the floor switch's behaviour
    };

    explicit TrackBuilder(Types types) : types_(types) {}

    /// The prefab file's text of one level, its root named prefabName(level.level).
    /// Throws engine::DataError naming the level when a prop does not stand on ground.
    std::string levelPrefab(const TrackDesign& level) const;
    /// The prefab file's text of "Levels": one stand-in per level, in the order given.
    static std::string levelsIndex(const std::vector<TrackDesign>& levels);
    /// A level's prefab (and level root) name: "Level01" for level 1.
    static std::string prefabName(int level);

    /// Ground above which the start point is placed, world units.
    static constexpr float kStartLift = 1.2f;

private:
    Types types_;
};

}  // namespace game
