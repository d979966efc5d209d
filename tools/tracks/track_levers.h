#pragma once
// The lever props of the level files: reading them, checking them against the ground, and
// writing their objects into a level of the levels prefab.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "tracks/track_design.h"
#include "tracks/track_profile.h"
#include "tracks/track_reader.h"

namespace game {

/// True for the prop types read by readLeverProp.
bool isLeverPropType(std::string_view type);
/// Reads one lever prop; `place` names it in messages ("props[3]"). Throws engine::DataError
/// naming the file, the prop and the field.
LeverProp readLeverProp(const TrackReader& r, std::string place);
/// Checks the lever props of a parsed design against its ground (something to stand on, flat
/// ground under a loop, switches before their gate, one switch pair). Throws engine::DataError
/// "FILE: props[3].part: ..." naming the file, the prop and the field.
void checkLeverProps(const TrackDesign& design, std::string_view file);
/// The "Levers" object of a level whose root has the prefab path `root`, or null when the level
/// has no lever props (so levels without them are written exactly as before).
nlohmann::ordered_json leverObjects(const TrackDesign& design, const TrackProfile& profile,
                                    const std::string& root);

}  // namespace game
