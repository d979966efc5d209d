/*
 * Turns moving props from a level file into prefab JSON. The steps must run in order: fields are
 * read into a MotionProp, the parsed design is checked against its ground, and then the objects
 * are written. The writer repeats none of the checks and relies on lookups that they have shown to
 * succeed. Positions stay distances along the ride until an object is placed; the profile then
 * gives world x, and `dir_` mirrors offsets on tracks ridden toward negative x. Gaps are found by
 * walking the pieces, and a bridge's plank sizes follow from its gap's length and its sag.
 */
#include "tracks/track_motion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "tracks/track_json.h"

namespace game {
namespace {

using namespace trackjson;
using K = MotionProp::Kind;

// The recognition of a type and its reading share this table, so a name added here is accepted by
// both. A new kind also needs its own case in the switches that read, check and build, and the
// array's size must grow with it.
const std::array<std::pair<const char*, K>, 4> kMotionKinds = {{
    {"hangingbridge", K::HangingBridge},
    {"rotator", K::Rotator},
    {"scaler", K::Scaler},
    {"block", K::Block},
}};

// Planks hang where they rest (see HangingDeck), so they may be wide: fewer planks, fewer bodies
// and hinges to step while the deck moves.
constexpr float kMaxHalfPitch = 0.62f;
constexpr float kPlankThickness = 0.25f;
constexpr float kPlankMass = 15;  // kilograms: a heavy deck keeps its joints tight under the bike
// Per second: rope and wood soak up the swing, so a deck comes to rest (and sleeps) a second or
// two after the bike has gone, yet still sags and sways under it.
constexpr float kPlankDrag = 3.0f;
constexpr float kDeckDepth = 2.4f;
constexpr float kPostDepth = 1.4f;  // posts stand behind the riding plane, out of the bike's way

const Color kPlank{0.6f, 0.42f, 0.24f, 1};
const Color kRope{0.35f, 0.27f, 0.18f, 1};
const Color kSteel{0.45f, 0.47f, 0.52f, 1};
const Color kBlade{0.85f, 0.2f, 0.15f, 1};
const Color kLamp{1, 0.92f, 0.55f, 1};
const Color kSign{0.98f, 0.8f, 0.15f, 1};
const Color kPlatform{0.3f, 0.55f, 0.75f, 1};
const Color kBlock{0.5f, 0.48f, 0.45f, 1};

/// A gap of the ground: from its take-off to its landing, distances along the ride.
struct Gap {
    float from, to, rise;
};
// Walks the pieces in ride order, summing their lengths, so the gaps come out sorted by distance.
// A flat of 20, three steps of 2 and a gap of 5 rising 1 give the one entry {26, 31, 1}.
std::vector<Gap> gapsOf(const TrackDesign& design) {
    std::vector<Gap> gaps;
    float along = 0;
    for (const TrackPiece& p : design.pieces) {
        // The length of a Steps piece is that of one step, so it counts `count` times. This must
        // agree with how TrackProfile advances over steps, or every later gap would be out of
        // place.
        float length = p.kind == TrackPiece::Kind::Steps ? p.length * static_cast<float>(p.count) : p.length;
        if (p.kind == TrackPiece::Kind::Gap) gaps.push_back({along, along + length, p.rise});
        along += length;
    }
    return gaps;
}
// The tolerance of 0.05 absorbs rounding in the summed lengths and in the file's own number. The
// pointer leads into `gaps`, so that vector must stay alive and unchanged while the result is
// used.
const Gap* gapBeginningAt(const std::vector<Gap>& gaps, float at) {
    for (const Gap& g : gaps)
        if (std::fabs(g.from - at) < 0.05f) return &g;
    return nullptr;
}
// Both ends are excluded: a prop exactly on a rim belongs to the ground, which baseHeight asks
// first.
const Gap* gapAround(const std::vector<Gap>& gaps, float at) {
    for (const Gap& g : gaps)
        if (at > g.from && at < g.to) return &g;
    return nullptr;
}

/// The height a prop at `at` stands on: the ground there, or over a gap its take-off edge.
bool baseHeight(const TrackProfile& profile, const std::vector<Gap>& gaps, float at, float& height) {
    // Ground wins over a gap, and a bridge piece's deck counts as ground here. When neither lookup
    // succeeds, `height` keeps the caller's value.
    if (profile.heightAt(at, height)) return true;
    const Gap* gap = gapAround(gaps, at);
    return gap && profile.heightAt(gap->from, height);
}

Json solidBox(Vec2 size) {
    return {{"type", "BoxCollider2D"}, {"size", vec({size.x, size.y})}, {"friction", 1}};
}
// For parts that a Rotator or ScaleObj component moves: the body is kinematic and takes its pose
// from the animated transform.
Json kinematicFollower() {
    return {{"type", "Rigidbody2D"}, {"isKinematic", true}, {"followsTransform", true}};
}

class MotionWriter {
public:
    // Keeps references to the design and the profile, so both must outlive the writer. The gaps
    // are copied in once, which lets bridge() hold a reference to one of them.
    MotionWriter(const TrackDesign& design, const TrackProfile& profile, std::string path)
        : d_(design),
          profile_(profile),
          gaps_(gapsOf(design)),
          path_(std::move(path)),
          dir_(static_cast<float>(design.direction)) {}

    // Objects follow the order of the file's props, which also fixes the numbers that unique()
    // hands out. Reordering props can therefore change prefab paths.
    Json build() {
        Json all = object("Motion");
        for (const MotionProp& p : d_.motions) {
            switch (p.kind) {
                case K::HangingBridge:
                    add(all, "children", bridge(p, unique("HangingBridge")));
                    break;
                case K::Rotator:
                    // One kind in the file yields two different objects: a rotator with a `look`
                    // becomes a lamp, and a scaler becomes a platform or a sign depending on
                    // `bob`.
                    add(all, "children",
                        p.look.empty() ? rotator(p, unique("Rotator")) : lamp(p, unique("Lamp")));
                    break;
                case K::Scaler:
                    add(all, "children", p.bob ? platform(p, unique("Platform")) : sign(p, unique("Sign")));
                    break;
                case K::Block:
                    add(all, "children", block(p, unique("Block")));
                    break;
            }
        }
        return all;
    }

private:
    /// Names are paths in the prefab, so each must be unique among its siblings.
    std::string unique(const std::string& base) {
        // A missing entry starts at 0, so the first of a base name stays bare and the next ones
        // are numbered from 2: Rotator, Rotator2, Rotator3. Lamps and signs have counts of their
        // own.
        int n = ++counts_[base];
        return n == 1 ? base : base + std::to_string(n);
    }
    // A height that cannot be found comes out as 0 without any message, so callers depend on
    // checkMotionProps having passed.
    Vec2 ground(float along) const {
        float h = 0;
        baseHeight(profile_, gaps_, along, h);
        return {profile_.worldX(along), h};
    }

    /// The anchors sit on the rims; the Part's straight row of planks between them is shorter
    /// than the chain its hinges make, so the deck settles into a sag before the ride starts.
    Json bridge(const MotionProp& p, const std::string& name) const {
        // The lookup is dereferenced without a test because checkMotionProps has already rejected
        // a bridge whose `at` is not the start of a gap. From here on the gap's exact ends are
        // used, not `at`.
        const Gap& gap = *gapBeginningAt(gaps_, p.at);
        const BridgeLayout L = BridgeLayout::across(gap.to - gap.from, p.sag);
        const Vec2 rim0 = ground(gap.from);
        Vec2 rim1{profile_.worldX(gap.to), 0};
        profile_.heightAt(gap.to, rim1.y);
        const float out = dir_ * BridgeLayout::kRimGap;  // the chain's end hinges, out from the rims
        // The components below name their objects by full prefab path, so `name` must be the one
        // this object really gets, and the Motion object must sit under the path given to the
        // writer.
        const std::string self = path_ + "/" + name;
        const float t = kPlankThickness, h = L.half;
        // Hinge points lie at a plank's top corners, half the thickness above its centre. `dir_`
        // swaps them on a mirrored track, so `back` always faces the start and `front` the
        // landing.
        const Json back = vec({-dir_ * h, t * 0.5f}), front = vec({dir_ * h, t * 0.5f});

        Json b = object(name);
        add(b, "components",
            {{"type", "bridgegenrator"},
             {"RefObj", self + "/Plank"},
             {"BridgeLength", L.planks + 1},
             {"Spaces", r3(L.spaces)},
             {"startpoint", self + "/StartAnchor"},
             {"endpoint", self + "/EndAnchor"}});
        add(b, "components", {{"type", "HangingDeck"}});

        // The single plank that RefObj points to, written inactive because it is the pattern for
        // the deck and not a plank of it. What it carries here, mass, drag, hinges and colliders,
        // sets how the whole deck behaves.
        Json plank = object("Plank");
        plank["active"] = false;
        add(plank, "components", {{"type", "Rigidbody3D"}, {"isKinematic", true}});
        add(plank, "components",
            {{"type", "HingeJoint3D"}, {"anchor", vec({-dir_ * h, t * 0.5f, 0})}, {"axis", vec({0, 0, 1})}});
        add(plank, "components", {{"type", "BoxCollider3D"}, {"size", vec({L.width, t, kDeckDepth})}});
        add(plank, "components", boxMesh({L.width, t, kDeckDepth}, kPlank));
        add(plank, "components",
            {{"type", "Rigidbody2D"},
             {"mass", r3(kPlankMass)},
             {"drag", r3(kPlankDrag)},
             {"angularDrag", r3(kPlankDrag)}});
        add(plank, "components", solidBox({L.width, t}));
        // Each hinge joins a plank's back corner to the front corner of what comes before it. Both
        // points are written out, so the chain's length comes from `L.half` and not from where the
        // planks are first laid.
        add(plank, "components",
            {{"type", "HingeJoint2D"},
             {"anchor", back},
             {"connectedAnchor", front},
             {"autoConfigureConnectedAnchor", false}});
        add(b, "children", std::move(plank));

        // The first plank's hinge takes the start anchor at `front`: that point is the chain's start.
        Json start = object("StartAnchor", {rim0.x + out - dir_ * h, rim0.y - t * 0.5f});
        add(start, "components", {{"type", "Rigidbody2D"}, {"isKinematic", true}});
        add(start, "components", {{"type", "Rigidbody3D"}, {"isKinematic", true}});
        add(b, "children", std::move(start));

        // Unlike the start anchor, this object sits right on the chain's end, since it takes the
        // last plank's `front` at its own origin. For a gap from 20 to 30 ridden toward positive
        // x, the chain runs from 20.15 to 29.85.
        Json end = object("EndAnchor", {rim1.x - out, rim1.y});
        add(end, "components", {{"type", "Rigidbody2D"}, {"isKinematic", true}});
        add(end, "components", {{"type", "Rigidbody3D"}, {"isKinematic", true}});
        add(end, "components", {{"type", "HingeJoint3D"}, {"axis", vec({0, 0, 1})}});
        add(end, "components",
            {{"type", "HingeJoint2D"}, {"connectedAnchor", front}, {"autoConfigureConnectedAnchor", false}});
        add(b, "children", std::move(end));

        // Two posts at each rim, at z of -1.3 and 1.3, which is 0.1 beyond the deck's edges. Their
        // centres are 0.6 up, half their height, so their feet touch the rim. They have no
        // collider.
        for (Vec2 rim : {rim0, rim1})
            for (float z : {-kDeckDepth * 0.5f - 0.1f, kDeckDepth * 0.5f + 0.1f}) {
                Json post = object("Post", {rim.x, rim.y + 0.6f}, z);
                add(post, "components", boxMesh({0.15f, 1.2f, 0.15f}, kRope));
                add(b, "children", std::move(post));
            }
        return b;
    }

    /// A bar turning in the riding plane about a hub on a post behind it.
    Json rotator(const MotionProp& p, const std::string& name) const {
        // The object's origin is on the ground, so heights below are relative to it. Boxes are
        // centred, hence the post's centre at half its height: for 3.2 it is at 1.6 and the post
        // reaches from 0 to the hub.
        Json r = object(name, ground(p.at));
        Json post = object("Post", {0, p.height * 0.5f}, kPostDepth);
        add(post, "components", boxMesh({0.3f, p.height, 0.3f}, kSteel));
        add(r, "children", std::move(post));
        Json hub = object("Hub", {0, p.height});
        // The bar is a child of the hub so that it turns with it, while the post is a sibling and
        // stays still. The speed keeps its sign on a mirrored track, unlike a platform's offsets.
        add(hub, "components",
            {{"type", "Rotator"},
             {"rotationSpeed", r3(p.speed)},
             {"Axis", vec({0, 0, 1})},
             {"beginDelay", r3(p.delay)}});
        add(hub, "components", kinematicFollower());
        Json bar = object("Bar");
        add(bar, "components", boxMesh({p.length, 0.3f, 0.6f}, kBlade));
        add(bar, "components", solidBox({p.length, 0.3f}));
        add(hub, "children", std::move(bar));
        add(r, "children", std::move(hub));
        return r;
    }

    /// A lamp on a post, beside the track, that keeps facing the start or the finish.
    Json lamp(const MotionProp& p, const std::string& name) const {
        // readMotionProp already fills in 3; this covers a MotionProp built without it, whose
        // height would still be 0.
        const float height = p.height > 0 ? p.height : 3;
        Json r = object(name, ground(p.at), kPostDepth);
        Json post = object("Post", {0, height * 0.5f});
        add(post, "components", boxMesh({0.2f, height, 0.2f}, kSteel));
        add(r, "children", std::move(post));
        Json head = object("Head", {0, height});
        // The targets are siblings of the Motion object, hence root() and not `path_`. Every look
        // other than "start" means the finish, which is enough because readMotionProp lets only
        // the two words through.
        add(head, "components",
            {{"type", "Rotator"}, {"LookObj", root() + (p.look == "start" ? "/StartPoint" : "/Finish")}});
        Json shade = object("Shade", {}, 0.35f);
        add(shade, "components", boxMesh({0.5f, 0.5f, 0.7f}, kLamp));
        add(head, "children", std::move(shade));
        add(r, "children", std::move(head));
        return r;
    }

    /// A sign beside the track that pulses to catch the eye.
    Json sign(const MotionProp& p, const std::string& name) const {
        Json s = object(name, ground(p.at), kPostDepth);
        Json post = object("Post", {0, 1});
        add(post, "components", boxMesh({0.15f, 2, 0.15f}, kSteel));
        add(s, "children", std::move(post));
        // Only the board pulses, so the post keeps its size. At full size the board's lower edge
        // is at 1.95, just under the post's top at 2, so no gap shows between them.
        Json board = object("Board", {0, 2.4f});
        add(board, "components", pulse(p));
        add(board, "components", boxMesh({1.4f, 0.9f, 0.1f}, kSign));
        add(s, "children", std::move(board));
        return s;
    }

    /// A platform the bike rides, moving to and fro; its 2D body carries what stands on it.
    Json platform(const MotionProp& p, const std::string& name) const {
        Vec2 at = ground(p.at);
        // `height` is that of the riding surface, so the centre goes half the thickness of 0.4
        // lower. With a height of 0 over a gap, the top is level with the take-off edge.
        Json s = object(name, {at.x, at.y + p.height - 0.2f});
        add(s, "components", pulse(p));
        add(s, "components", kinematicFollower());
        add(s, "components", boxMesh({p.width, 0.4f, 3}, kPlatform));
        add(s, "components", solidBox({p.width, 0.4f}));
        return s;
    }

    // Serves both signs and platforms: (x, y) are size factors for a sign and offsets for a
    // platform, told apart by IsScale. Only offsets are mirrored, as a negative factor would flip
    // the sign's board.
    Json pulse(const MotionProp& p) const {
        // Bobbing offsets run along the ride, so a mirrored track bobs the same way to the rider.
        const float x = p.bob ? dir_ * p.x : p.x;
        return {{"type", "ScaleObj"},    {"_xx", r3(x)},        {"_yy", r3(p.y)},      {"_time", r3(p.time)},
                {"_delay", r3(p.delay)}, {"_easetype", p.ease}, {"_looptype", p.loop}, {"IsScale", !p.bob}};
    }

    /// A piece with its own collider switch: the drawn block holds a mesh collider for the
    /// ragdoll, and its one child the 2D box the bike meets.
    Json block(const MotionProp& p, const std::string& name) const {
        Json b = object(name, ground(p.at));
        add(b, "components", {{"type", "CollisionConverter"}});
        Json drawn = object("Stone", {0, p.height * 0.5f});
        add(drawn, "components", boxMesh({p.width, p.height, 2.5f}, kBlock));
        Json edge = object("Edge");
        add(edge, "components", solidBox({p.width, p.height}));
        add(drawn, "children", std::move(edge));
        add(b, "children", std::move(drawn));
        return b;
    }

    // Drops the last part of the path: "A/B/Motion" becomes "A/B".
    std::string root() const { return path_.substr(0, path_.rfind('/')); }

    const TrackDesign& d_;
    const TrackProfile& profile_;
    std::vector<Gap> gaps_;
    std::string path_;  // of the "Motion" object
    float dir_;
    std::map<std::string, int> counts_;
};

}  // namespace

// With a gap of 10 and a sag of 0.02, the span is 9.7 and the chain 9.894, which needs 8 planks of
// half pitch 0.618. Their centres are laid 9 / 7 = 1.286 apart, and each is 1.175 wide.
BridgeLayout BridgeLayout::across(float gap, float sag) {
    BridgeLayout L;
    const float span = gap - 2 * kRimGap;
    const float chain = span * (1 + sag);
    // Rounding up keeps the half pitch at or below kMaxHalfPitch. The minimum of 2 keeps the
    // division by `planks - 1` below from being one by zero.
    L.planks = std::max(2, static_cast<int>(std::ceil(chain / (2 * kMaxHalfPitch))));
    L.half = chain / (2 * static_cast<float>(L.planks));
    L.spaces = (span - 0.7f) / static_cast<float>(L.planks - 1);
    // The smaller of the two pitches counts, so that neighbours do not overlap either as laid or
    // when the chain is drawn out; the 0.95 leaves a slit between them.
    L.width = 0.95f * std::min(L.spaces, 2 * L.half);
    return L;
}

bool isMotionPropType(std::string_view type) {
    for (const auto& [name, kind] : kMotionKinds)
        if (type == name) return true;
    return false;
}

// Expects a type that isMotionPropType accepts: an unknown one would leave `kind` at its default
// and be read as a hanging bridge. Whether `at` suits the track is left to checkMotionProps, which
// needs all the pieces.
MotionProp readMotionProp(const TrackReader& r, std::string place) {
    MotionProp p;
    p.place = std::move(place);
    const std::string type = r.text("type");
    for (const auto& [name, kind] : kMotionKinds)
        if (type == name) p.kind = kind;
    p.at = r.number("at");
    switch (p.kind) {
        case K::HangingBridge:
            r.only({"type", "at", "sag"});
            p.sag = r.within("sag", 0.01f, 0.2f, p.sag);
            break;
        case K::Rotator:
            r.only({"type", "at", "height", "length", "speed", "delay", "look"});
            if (r.has("look")) {
                p.look = r.text("look");
                if (p.look != "start" && p.look != "finish")
                    r.fail("look", "must be \"start\" or \"finish\"");
                // These fields pass the list above because a turning rotator has them; rejecting
                // them here gives a message that tells why a lamp cannot.
                for (const char* f : {"length", "speed", "delay"})
                    if (r.has(f)) r.fail(f, "a lamp that looks does not turn");
                p.height = r.within("height", 1, 8, 3);
                break;
            }
            // The fallback is written out because `height` is shared by several kinds and its
            // default of 0 suits only a platform.
            p.height = r.within("height", 0.5f, 8, 3.2f);
            p.length = r.within("length", 1, 10, p.length);
            p.speed = r.within("speed", -10, 10, p.speed);
            p.delay = r.within("delay", 0, 60, p.delay);
            break;
        case K::Scaler: {
            r.only({"type", "at", "x", "y", "time", "delay", "ease", "loop", "bob", "width", "height"});
            p.bob = r.flag("bob", false);
            // A platform's x and y are offsets that may be zero or negative, while a sign's are
            // size factors that must stay above 0. That is why the two have different ranges and
            // fallbacks.
            if (p.bob) {
                p.x = r.within("x", -10, 10, 0);
                p.y = r.within("y", -10, 10, 1.5f);
                p.width = r.within("width", 1, 8, 3);
                p.height = r.within("height", -5, 8, 0);
            } else {
                for (const char* f : {"width", "height"})
                    if (r.has(f)) r.fail(f, "only a bobbing platform has one");
                p.x = r.within("x", 0.05f, 5, p.x);
                p.y = r.within("y", 0.05f, 5, p.y);
            }
            p.time = r.within("time", 0.1f, 20, p.time);
            p.delay = r.within("delay", 0, 60, 0);
            if (r.has("ease")) p.ease = r.text("ease");
            // Names are checked while reading, so a misspelt one is reported with its prop and
            // field. The defaults go through the same test.
            if (!engine::parseEase(p.ease)) r.fail("ease", "unknown ease \"" + p.ease + "\"");
            if (r.has("loop")) p.loop = r.text("loop");
            if (!engine::parseLoop(p.loop)) r.fail("loop", "unknown loop \"" + p.loop + "\"");
            break;
        }
        case K::Block:
            r.only({"type", "at", "width", "height"});
            p.width = r.within("width", 0.4f, 6, p.width);
            p.height = r.within("height", 0.2f, 2.5f, 0.8f);
            break;
    }
    return p;
}

void checkMotionProps(const TrackDesign& design, std::string_view file) {
    const TrackProfile profile(design);
    // `bridged` below holds pointers into this vector and compares them to recognise a gap, so it
    // must not change during the loop.
    const std::vector<Gap> gaps = gapsOf(design);
    auto fail = [&](const MotionProp& p, const char* field, const std::string& what) {
        throw engine::DataError(std::string(file) + ": " + p.place + "." + field + ": " + what);
    };
    std::vector<const Gap*> bridged;
    for (const MotionProp& p : design.motions) {
        float h = 0;
        switch (p.kind) {
            case K::HangingBridge: {
                const Gap* gap = gapBeginningAt(gaps, p.at);
                // `fail` always throws, so `gap` is not null after this line.
                if (!gap) fail(p, "at", "must be where a gap begins");
                // Compares gaps and not the `at` values: bridges at 80 and 80.03 both match a gap
                // beginning at 80, and the second is refused.
                if (std::find(bridged.begin(), bridged.end(), gap) != bridged.end())
                    fail(p, "at", "that gap already has a bridge");
                bridged.push_back(gap);
                if (gap->to - gap->from < 3 || gap->to - gap->from > 30)
                    fail(p, "at", "a hanging bridge spans a gap 3 to 30 long");
                if (std::fabs(gap->rise) > 1.5f)
                    fail(p, "at", "a hanging bridge spans a gap rising at most 1.5");
                break;
            }
            case K::Block:
                // Both ends need ground, not just the middle: a block 1.6 wide at 50 is tested at
                // 49.2 and 50.8.
                if (!profile.heightAt(p.at - p.width * 0.5f, h) ||
                    !profile.heightAt(p.at + p.width * 0.5f, h))
                    fail(p, "at", "a block stands on ground");
                break;
            case K::Rotator:
                if (!profile.heightAt(p.at, h)) fail(p, "at", "a rotator stands on ground");
                break;
            case K::Scaler:
                // A platform may hang over a gap, where the take-off edge gives its base height; a
                // sign needs ground right under it.
                if (!(p.bob ? baseHeight(profile, gaps, p.at, h) : profile.heightAt(p.at, h)))
                    fail(p, "at", "a sign stands on ground");
                break;
        }
    }
}

nlohmann::ordered_json motionObjects(const TrackDesign& design, const TrackProfile& profile,
                                     const std::string& root) {
    if (design.motions.empty()) return nullptr;
    // The suffix must match the name build() gives its object, since the paths inside bridges and
    // lamps are derived from it.
    return MotionWriter(design, profile, root + "/Motion").build();
}

}  // namespace game
