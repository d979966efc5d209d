#pragma once

#include <vector>

#include "engine/core/core.h"
#include "tracks/track_design.h"

namespace game {

/// The shape of a track worked out from its pieces, in world x and y (mirrored for tracks ridden
/// toward negative x): the ground runs between gaps, the water pools, the chasms below gaps and
/// bridges. Points of every run go from left to right, so the ground is solid from above.
class TrackProfile {
public:
    /// An axis-aligned box, world units.
    struct Box {
        engine::Vec2 centre;
        engine::Vec2 size;
    };
    /// A continuous stretch of ground, or the plank deck of a bridge.
    struct Run {
        std::vector<engine::Vec2> points;  ///< the riding surface, left to right; gap edges drop as walls
        bool deck = false;
    };

    /// Ground below a gap's edge, so a short jump meets a wall, world units.
    static constexpr float kWallDrop = 4;
    /// How far a pool's sloping wall reaches in at its floor, world units.
    static constexpr float kWaterWall = 0.4f;

    explicit TrackProfile(const TrackDesign& design);

    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<Box>& water() const { return water_; }
    const std::vector<Box>& chasms() const { return chasms_; }
    /// Lowest point of any run, world units.
    float lowest() const { return lowest_; }
    /// World x of a distance along the ride.
    float worldX(float along) const { return static_cast<float>(direction_) * along; }
    /// Height of the riding surface at a distance along the ride; false over a gap.
    bool heightAt(float along, float& height) const;

private:
    void addPiece(const TrackPiece& piece);
    void point(float along, float height);
    void endRun(float along, float height);
    void beginRun(float along, float height, bool deck);
    void box(std::vector<Box>& into, float from, float to, float bottom, float top);

    int direction_;
    std::vector<Run> ride_;  // in ride order and distance along the ride
    std::vector<Run> runs_;
    std::vector<Box> water_;
    std::vector<Box> chasms_;
    float along_ = 0;
    float height_ = 0;
    float lowest_ = 0;
};

}  // namespace game
