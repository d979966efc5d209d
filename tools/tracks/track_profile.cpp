/*
 * Lays the pieces end to end into runs of points and answers height queries on them. A cursor,
 * `along_` and `height_`, carries each piece's end to the next, and gaps and bridges close the
 * current run and open another. Runs are built in ride distances, then copied into world x for
 * output; heights are looked up in the ride version.
 */
#include "tracks/track_profile.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
constexpr float kHillSpacing = 1.5f;  // between samples of a hill's curve
constexpr float kRiser = 0.35f;       // a step's riser is a steep slope this long, not a wall
constexpr float kChasmDepth = 10;     // where the dead zone under a gap lies, below its lower edge
}  // namespace

TrackProfile::TrackProfile(const TrackDesign& design) : direction_(design.direction) {
    // Opens the first run before any piece, because point() and endRun() append to the last run.
    beginRun(0, 0, false);
    for (const TrackPiece& piece : design.pieces) addPiece(piece);

    for (const Run& run : ride_) {
        Run world{{}, run.deck};
        for (engine::Vec2 p : run.points) {
            world.points.push_back({worldX(p.x), p.y});
            lowest_ = std::min(lowest_, p.y);
        }
        // Negating x turns the order round, so both the points and the runs are reversed to go
        // left to right again.
        if (direction_ < 0) std::reverse(world.points.begin(), world.points.end());
        runs_.push_back(std::move(world));
    }
    if (direction_ < 0) std::reverse(runs_.begin(), runs_.end());
}

void TrackProfile::addPiece(const TrackPiece& piece) {
    using K = TrackPiece::Kind;
    // Copies of the start, since point() moves the cursor. Steps read the cursor itself, as each
    // step builds on the last.
    const float s = along_, h = height_, L = piece.length;
    switch (piece.kind) {
        case K::Flat:
            point(s + L, h);
            break;
        case K::Ramp:
            point(s + L, h + piece.rise);
            break;
        case K::Hill: {
            int samples = std::max(6, static_cast<int>(std::ceil(L / kHillSpacing)));
            for (int i = 1; i <= samples; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(samples);
                // A full cosine wave: 0 at both ends, `rise` in the middle, and level where it
                // meets its neighbours.
                point(s + L * t, h + piece.rise * 0.5f * (1 - std::cos(2 * engine::kPi * t)));
            }
            break;
        }
        case K::Steps:
            for (int i = 0; i < piece.count; ++i) {
                // From (10, 0), steps 2 long rising 0.5 give (10.35, 0.5), (12, 0.5), (12.35, 1),
                // (14, 1).
                point(along_ + kRiser, height_ + piece.rise);
                point(along_ + L - kRiser, height_);
            }
            break;
        case K::Gap: {
            float landing = h + piece.rise;
            box(chasms_, s - 1, s + L + 1, std::min(h, landing) - kChasmDepth - 2,
                std::min(h, landing) - kChasmDepth);
            endRun(s, h);
            beginRun(s + L, landing, false);
            break;
        }
        case K::Bridge:
            box(chasms_, s, s + L, h - kChasmDepth - 2, h - kChasmDepth);
            endRun(s, h);
            ride_.push_back({{{s, h}, {s + L, h}}, true});
            beginRun(s + L, h, false);
            break;
        case K::Pit:
            point(s + L * 0.35f, h - piece.depth);
            point(s + L * 0.65f, h - piece.depth);
            point(s + L, h);
            break;
        case K::Water:
            point(s + kWaterWall, h - piece.depth);
            point(s + L - kWaterWall, h - piece.depth);
            point(s + L, h);
            // The surface lies 40% of the depth below the rim: 0.8 for a pool 2 deep.
            box(water_, s + kWaterWall * 0.5f, s + L - kWaterWall * 0.5f, h - piece.depth,
                h - piece.depth * 0.4f);
            break;
    }
}

void TrackProfile::point(float along, float height) {
    ride_.back().points.push_back({along, height});
    along_ = along;
    height_ = height;
}

void TrackProfile::endRun(float along, float height) {
    ride_.back().points.push_back({along, height - kWallDrop});
}

void TrackProfile::beginRun(float along, float height, bool deck) {
    Run run{{}, deck};
    // The wall's foot comes before the rim; the track's very start gets no wall.
    if (along > 0) run.points.push_back({along, height - kWallDrop});
    run.points.push_back({along, height});
    ride_.push_back(std::move(run));
    along_ = along;
    height_ = height;
}

void TrackProfile::box(std::vector<Box>& into, float from, float to, float bottom, float top) {
    into.push_back({{worldX((from + to) * 0.5f), (bottom + top) * 0.5f}, {to - from, top - bottom}});
}

bool TrackProfile::heightAt(float along, float& height) const {
    for (const Run& run : ride_)
        for (std::size_t i = 1; i < run.points.size(); ++i) {
            engine::Vec2 a = run.points[i - 1], b = run.points[i];
            // Skips upright walls, which also avoids dividing by zero. Both ends of a segment
            // count, so a rim has a height.
            if (b.x <= a.x || along < a.x || along > b.x) continue;
            height = a.y + (b.y - a.y) * (along - a.x) / (b.x - a.x);
            return true;
        }
    return false;
}

}  // namespace game
