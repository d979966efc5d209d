#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tracks/track_lever_prop.h"
#include "tracks/track_motion_prop.h"

namespace game {

/// One piece of a track's terrain profile, in ride order. Lengths run along the ride direction
/// and heights up, in world units; each piece starts where the previous one ended.
struct TrackPiece {
    enum class Kind { Flat, Ramp, Hill, Steps, Gap, Pit, Water, Bridge };
    Kind kind = Kind::Flat;
    float length = 0;  ///< along the ride; Steps: the run of one step
    float rise = 0;    ///< Ramp: height gained (negative goes down); Gap: landing above take-off;
                       ///< Steps: height of one step; Hill: crest height (negative: a dip)
    float depth = 0;   ///< Pit and Water: how far the floor lies below the rim
    int count = 0;     ///< Steps: how many
};

/// Something placed on the track at a distance along the ride, standing on the ground there.
struct TrackProp {
    enum class Kind { Hazard, Wool, Electric };
    Kind kind = Kind::Hazard;
    float at = 0;         ///< distance along the ride, world units
    float width = 1;      ///< Hazard: along the ride
    float height = 1.2f;  ///< Hazard: above the ground
    float switchAt = 0;   ///< Electric: where its floor switch lies (before the gate)
};

/// A level as its file describes it. File format (content/levels/levelNN.json):
///
///   {"level": 1, "direction": 1, "theme": "meadow", "start": 3, "finish": 180,
///    "pieces": [{"type": "flat", "length": 20}, {"type": "ramp", "length": 8, "rise": 2}, ...],
///    "props": [{"type": "wool", "at": 40}, {"type": "electric", "at": 90, "switch": 84}, ...]}
///
/// Piece types: flat (length), ramp (length, rise), hill (length, rise), steps (count, length,
/// rise), gap (length, rise), pit (length, depth: a dry dip to ride through), water (length,
/// depth: a steep pit with water, to be jumped), bridge (length: a plank deck over a chasm).
/// Prop types: hazard (at, width, height), wool (at), electric (at, switch); the props worked by
/// levers (lever, falling, hammer, loop, booster, switches, lift, cubes) are in
/// tracks/track_lever_prop.h, the moving ones (hangingbridge, rotator, scaler, block) in
/// tracks/track_motion_prop.h.
/// `direction` -1 mirrors the track so it is ridden toward negative x.
struct TrackDesign {
    /// Levels of the game, each with its file.
    static constexpr int kLevelCount = 50;

    int level = 0;
    int direction = 1;
    std::string theme;
    float start = 3;   ///< distance along the ride of the start point
    float finish = 0;  ///< distance along the ride of the finish line
    std::vector<TrackPiece> pieces;
    std::vector<TrackProp> props;
    std::vector<LeverProp> levers;  ///< the "props" worked by levers (tracks/track_levers.h)
    std::vector<MotionProp>
        motions;  ///< the "props" that swing, turn, pulse or switch (tracks/track_motion.h)

    /// Reads a level file's text. Throws engine::DataError whose message reads
    /// "LABEL: pieces[2].length: must be above 0" for anything missing, unknown or out of range.
    static TrackDesign parse(std::string_view text, std::string_view label);
    /// Reads and parses a level file; a missing file is a DataError naming it.
    static TrackDesign load(const std::filesystem::path& file);
    /// The file of level `number` in a levels folder: level01.json ... level50.json.
    static std::filesystem::path fileOf(const std::filesystem::path& levelsDir, int number);
    /// Every level of a levels folder, level 1 first; a file whose "level" is not its number is a
    /// DataError.
    static std::vector<TrackDesign> loadAll(const std::filesystem::path& levelsDir);
};

}  // namespace game
