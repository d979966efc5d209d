#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"

/// Where the bike was at one moment of a recorded ride: the body and its two wheels, in world space.
struct RidePose {
    double time = 0;  ///< game seconds since the level's first frame
    engine::Vec3 bodyPosition, frontPosition, backPosition;
    engine::Quat bodyRotation, frontRotation, backRotation;
};

/// A completed ride as it is kept in the data folder: an input script ("T BUTTONS" lines, so
/// --inputs plays it) with the level, the time and the pose snapshots on '#' lines, which scripts
/// skip.
struct RideFile {
    int level = 0;
    double seconds = 0;              ///< the ride's time, level start to finish
    std::vector<std::string> lines;  ///< the script's lines, "T BUTTONS"
    std::vector<RidePose> poses;     ///< in time order

    std::string text() const;
    /// Parses a ride file's level, time and poses (the script lines are left to InputScript). A
    /// file without a level or with a malformed pose line gives none, with a logged line naming
    /// `source`.
    static std::optional<RideFile> parse(std::string_view text, std::string_view source);
    static std::optional<RideFile> load(const std::filesystem::path& path);
    /// Writes the file whole or not at all: a temporary file beside it, then a rename, so a crash
    /// mid-write leaves the ride stored before. False, with a logged line, when the disk refuses.
    bool save(const std::filesystem::path& path) const;

    /// The pose `time` seconds into the ride, between the two snapshots around it; the first or
    /// last one outside them. None when there are no snapshots.
    std::optional<RidePose> poseAt(double time) const;
};

/// The best ride's file of a level in the data folder: rides/level07.txt.
std::filesystem::path bestRidePath(const std::filesystem::path& dataFolder, int level);
