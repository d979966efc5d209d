/*
 * Turns the JSON text of a level file into a checked TrackDesign, or stops with an
 * engine::DataError that names the file and the field at fault. Parsing goes from the level's own
 * fields to the pieces, then to start and finish, then to the props, because later steps are
 * checked against earlier results. Props are sorted by type into three lists: lever props, motion
 * props and the plain ones read here. Checks that need the whole design run last.
 */
#include "tracks/track_design.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/core.h"
#include "tracks/track_levers.h"
#include "tracks/track_motion.h"
#include "tracks/track_reader.h"
#include "tracks/track_theme.h"

namespace game {
namespace {

using Json = nlohmann::json;
using Reader = TrackReader;

// Bounds that keep a track ridable and its shapes buildable.
constexpr float kMaxLength = 200;
constexpr float kMaxRise = 30;
// Limit for a single step: with the 20 steps allowed, a flight climbs at most 16.
constexpr float kMaxStepRise = 0.8f;
constexpr float kMaxDepth = 12;

const std::array<std::pair<const char*, TrackPiece::Kind>, 8> kPieceKinds = {{
    {"flat", TrackPiece::Kind::Flat},
    {"ramp", TrackPiece::Kind::Ramp},
    {"hill", TrackPiece::Kind::Hill},
    {"steps", TrackPiece::Kind::Steps},
    {"gap", TrackPiece::Kind::Gap},
    {"pit", TrackPiece::Kind::Pit},
    {"water", TrackPiece::Kind::Water},
    {"bridge", TrackPiece::Kind::Bridge},
}};

// The type is read first because it decides which other fields are accepted and how far they may
// range. The length, which every kind has, is read after the switch.
TrackPiece readPiece(const Reader& r) {
    TrackPiece piece;
    std::string type = r.text("type");
    bool known = false;
    for (const auto& [name, kind] : kPieceKinds)
        if (type == name) {
            piece.kind = kind;
            known = true;
        }
    if (!known) r.fail("type", "unknown piece type \"" + type + "\"");
    using K = TrackPiece::Kind;
    switch (piece.kind) {
        case K::Flat:
        case K::Bridge:
            r.only({"type", "length"});
            break;
        case K::Ramp:
        case K::Hill:
            r.only({"type", "length", "rise"});
            piece.rise = r.within("rise", -kMaxRise, kMaxRise, 0);
            break;
        case K::Gap:
            r.only({"type", "length", "rise"});
            piece.rise = r.within("rise", -kMaxRise, kMaxRise, 0);
            break;
        case K::Steps:
            r.only({"type", "length", "rise", "count"});
            piece.rise = r.within("rise", -kMaxStepRise, kMaxStepRise, 0);
            piece.count = r.integer("count");
            if (piece.count < 1 || piece.count > 20) r.fail("count", "must lie between 1 and 20");
            break;
        case K::Pit:
        case K::Water:
            r.only({"type", "length", "depth"});
            piece.depth = r.within("depth", 0.5f, kMaxDepth);
            break;
    }
    piece.length = r.positive("length");
    // For steps this bounds the run of one step, so a whole flight may be longer than 200.
    if (piece.length > kMaxLength) r.fail("length", "must be at most 200");
    // Risers and walls take room of their own; a step narrower than its riser cannot be built.
    if (piece.kind == K::Steps && piece.length < 1) r.fail("length", "a step must be at least 1 long");
    if ((piece.kind == K::Pit || piece.kind == K::Water) && piece.length < 2)
        r.fail("length", "must be at least 2");
    return piece;
}

// Gets the types that are neither lever nor motion props, so a misspelt name of any family is
// reported from here.
TrackProp readProp(const Reader& r) {
    TrackProp prop;
    std::string type = r.text("type");
    prop.at = r.number("at");
    if (type == "hazard") {
        r.only({"type", "at", "width", "height"});
        prop.kind = TrackProp::Kind::Hazard;
        prop.width = r.within("width", 0.2f, 20, prop.width);
        prop.height = r.within("height", 0.2f, 10, prop.height);
    } else if (type == "wool") {
        r.only({"type", "at"});
        prop.kind = TrackProp::Kind::Wool;
    } else if (type == "electric") {
        r.only({"type", "at", "switch"});
        prop.kind = TrackProp::Kind::Electric;
        prop.switchAt = r.number("switch");
        // With the gate at 90, the switch may lie at 87 at the latest.
        if (prop.switchAt > prop.at - 3) r.fail("switch", "must lie at least 3 before the gate");
    } else {
        r.fail("type", "unknown prop type \"" + type + "\"");
    }
    return prop;
}

// Steps store the run of one step, so their length counts `count` times: a flat of 20 and 5 steps
// of 2 give 30.
float rideLength(const TrackDesign& d) {
    float total = 0;
    for (const TrackPiece& p : d.pieces)
        total += p.kind == TrackPiece::Kind::Steps ? p.length * p.count : p.length;
    return total;
}

}  // namespace

TrackDesign TrackDesign::parse(std::string_view text, std::string_view label) {
    std::string file(label);
    // The false turns off the library's own exceptions; bad text comes back as a discarded value
    // and is reported as a DataError with the file's name.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) throw engine::DataError(file + ": not valid JSON");
    if (!root.is_object()) throw engine::DataError(file + ": must hold one object");
    Reader r(root, file, "");
    r.only({"level", "direction", "theme", "start", "finish", "pieces", "props"});

    TrackDesign d;
    d.level = r.integer("level");
    if (d.level < 1) r.fail("level", "must be 1 or more");
    d.direction = r.has("direction") ? r.integer("direction") : 1;
    if (d.direction != 1 && d.direction != -1) r.fail("direction", "must be 1 or -1");
    d.theme = r.text("theme");
    if (!findTrackTheme(d.theme)) r.fail("theme", "unknown theme \"" + d.theme + "\"");

    const Json& pieces = r.list("pieces");
    if (pieces.empty()) r.fail("pieces", "must not be empty");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string where = "pieces[" + std::to_string(i) + "]";
        if (!pieces[i].is_object()) Reader(root, file, "").fail(where, "must be an object");
        d.pieces.push_back(readPiece(Reader(pieces[i], file, where)));
    }
    if (d.pieces.front().kind != TrackPiece::Kind::Flat) r.fail("pieces[0]", "the first piece must be flat");
    if (d.pieces.back().kind != TrackPiece::Kind::Flat) r.fail("pieces", "the last piece must be flat");

    const float length = rideLength(d);
    d.start = r.number("start", d.start);
    // A first piece of 20 allows 1 to 19. The default start of 3 therefore needs a first piece at
    // least 4 long.
    if (d.start < 1 || d.start > d.pieces.front().length - 1)
        r.fail("start", "must lie on the first piece, at least 1 from its ends");
    // Without a "finish" the line lies 4 before the end, 176 on a track of 180. A last piece
    // shorter than 4 fails the next check unless the file gives its own finish.
    d.finish = r.number("finish", length - 4);
    if (d.finish < length - d.pieces.back().length || d.finish > length - 1)
        r.fail("finish", "must lie on the last piece, at least 1 from the track's end");

    if (r.has("props")) {
        const Json& props = r.list("props");
        for (std::size_t i = 0; i < props.size(); ++i) {
            std::string where = "props[" + std::to_string(i) + "]";
            if (!props[i].is_object()) Reader(root, file, "").fail(where, "must be an object");
            Reader pr(props[i], file, where);
            // Both bounds are exclusive: a prop exactly at the start or the finish is refused.
            // Start and finish must be settled before this runs.
            auto onTrack = [&](float at) {
                if (at <= d.start || at >= d.finish)
                    pr.fail("at", "must lie between the start and the finish");
            };
            if (isLeverPropType(pr.text("type"))) {
                // The place goes along with the prop so that checkLeverProps can still name it
                // after this loop's reader is gone.
                d.levers.push_back(readLeverProp(pr, where));
                onTrack(d.levers.back().at);
            } else if (isMotionPropType(pr.text("type"))) {
                d.motions.push_back(readMotionProp(pr, where));
                onTrack(d.motions.back().at);
            } else {
                d.props.push_back(readProp(pr));
                onTrack(d.props.back().at);
            }
        }
    }
    // Runs once pieces, start and finish are complete, since the ground under a lever prop follows
    // from all the pieces before it.
    checkLeverProps(d, file);
    checkMotionProps(d, file);
    return d;
}

TrackDesign TrackDesign::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::DataError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

// Pads the number to two digits, so level 7 is level07.json.
std::filesystem::path TrackDesign::fileOf(const std::filesystem::path& levelsDir, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.json", number);
    return levelsDir / name;
}

// The first file that is missing or faulty ends the whole load, so a returned list is complete and
// holds level n at index n - 1.
std::vector<TrackDesign> TrackDesign::loadAll(const std::filesystem::path& levelsDir) {
    std::vector<TrackDesign> levels;
    for (int n = 1; n <= kLevelCount; ++n) {
        std::filesystem::path file = fileOf(levelsDir, n);
        levels.push_back(load(file));
        // Catches a file whose content belongs to another level, for example a copy whose "level"
        // was left unchanged.
        if (levels.back().level != n)
            throw engine::DataError(file.string() + ": level: must be " + std::to_string(n));
    }
    return levels;
}

}  // namespace game
