#pragma once
// The moving and switching props of the level files (hanging bridges, rotators, scalers, blocks):
// reading them, checking them against the ground, and writing their objects into a level of the
// levels prefab.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "tracks/track_design.h"
#include "tracks/track_profile.h"
#include "tracks/track_reader.h"

namespace game {

/// True for the prop types read by readMotionProp.
bool isMotionPropType(std::string_view type);
/// Reads one motion prop; `place` names it in messages ("props[3]"). Throws engine::DataError
/// naming the file, the prop and the field.
MotionProp readMotionProp(const TrackReader& r, std::string place);
/// Checks the motion props of a parsed design against its ground (a bridge starts where a gap
/// begins, a block and a rotator stand on ground). Throws engine::DataError
/// "FILE: props[3].at: ..." naming the file, the prop and the field.
void checkMotionProps(const TrackDesign& design, std::string_view file);
/// The "Motion" object of a level whose root has the prefab path `root`, or null when the level
/// has no motion props (so levels without them are written exactly as before).
nlohmann::ordered_json motionObjects(const TrackDesign& design, const TrackProfile& profile,
                                     const std::string& root);

/// How a hanging bridge across a gap is built: planks under 0.85 apart whose hinges lie at their
/// top corners, on a chain `sag` longer than the span between its end hinges. The end hinges sit
/// a little out from the rims, so the end planks hang clear of the ground's walls.
struct BridgeLayout {
    /// From each rim out to the chain's end hinge, world units.
    static constexpr float kRimGap = 0.15f;

    int planks = 0;
    float spaces = 0;  ///< between plank centres as laid, world units
    float half = 0;    ///< from a plank's centre to each of its hinges, world units
    float width = 0;   ///< of a plank along the ride, world units
    static BridgeLayout across(float gap, float sag);
};

}  // namespace game
