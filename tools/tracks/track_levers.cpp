/*
 * Turns the lever entries of a level file into prefab JSON in three steps. readLeverProp reads one
 * entry and checks its own fields, checkLeverProps then holds the whole list against the terrain,
 * and leverObjects writes a "Levers" object with one child per prop. The writer makes no checks of
 * its own, so the first two steps must have passed. Distances along the ride become world
 * positions only in the writer, through TrackProfile. Triggers find the parts they move by path
 * strings built from the object names, so a renamed object needs its path changed too.
 */
#include "tracks/track_levers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/core.h"
#include "tracks/track_json.h"

namespace game {
namespace {

using namespace trackjson;
using K = LeverProp::Kind;

// The one list of type names, used both to recognise an entry and to pick its kind. A new kind
// needs a row here, the array size raised, and a case in readLeverProp, checkLeverProps and
// LeverWriter::build. A size larger than the number of rows would leave null names, which must not
// be compared with a string.
const std::array<std::pair<const char*, K>, 8> kLeverKinds = {{
    {"lever", K::Lever},
    {"falling", K::Falling},
    {"hammer", K::Hammer},
    {"loop", K::Loop},
    {"booster", K::Booster},
    {"switches", K::Switches},
    {"lift", K::Lift},
    {"cubes", K::Cubes},
}};

constexpr float kDepth = 4;         // z extent of the trigger volumes, centred on the riding plane
constexpr float kLoopBand = 0.35f;  // thickness of the loop's drawn track
constexpr float kLoopStepDeg = 6;   // between the points of the loop's arcs
// The falling block's 3D box is this much narrower than its deck: it passes between a pool's
// sloping walls to the floor.
constexpr float kFallingClearance = 2 * TrackProfile::kWaterWall + 0.1f;
// Thickness of the lift's platform. lift() places the platform by its centre, so half of this
// enters both its start and its end height.
constexpr float kLiftPlatform = 0.3f;

const Color kSteel{0.45f, 0.47f, 0.52f, 1};
const Color kDark{0.22f, 0.23f, 0.26f, 1};
const Color kWood{0.62f, 0.42f, 0.22f, 1};
const Color kLoopTrack{0.85f, 0.3f, 0.15f, 1};
const Color kPad{1, 0.55f, 0.05f, 1};

}  // namespace

// Exact, case-sensitive match. Ask this before calling readLeverProp, which has no error for an
// unlisted type.
bool isLeverPropType(std::string_view type) {
    for (const auto& [name, kind] : kLeverKinds)
        if (type == name) return true;
    return false;
}

// Starts from the defaults in LeverProp and overwrites only the fields of the entry's kind. Checks
// here see one entry alone; whatever depends on the terrain or on other entries waits for
// checkLeverProps. `place` is stored so that those later messages can still name the entry.
LeverProp readLeverProp(const TrackReader& r, std::string place) {
    LeverProp p;
    p.place = std::move(place);
    const std::string type = r.text("type");
    // Without a matching row the kind stays at its default, Lever.
    for (const auto& [name, kind] : kLeverKinds)
        if (type == name) p.kind = kind;
    p.at = r.number("at");
    switch (p.kind) {
        case K::Lever:
            // A field read in a case must also be in that case's list of keys, here and in the
            // cases below.
            r.only({"type", "at", "part", "length", "from", "to", "time", "delay"});
            p.part = r.number("part");
            p.length = r.within("length", 1, 12, p.length);
            p.from = r.within("from", -180, 180, p.from);
            p.to = r.within("to", -180, 180, p.to);
            p.time = r.within("time", 0.05f, 20, p.time);
            p.delay = r.within("delay", 0, 20, p.delay);
            break;
        case K::Falling:
            r.only({"type", "at", "width"});
            // `width` is shared by four kinds and is 0 in the struct, so each of them gives its
            // own default here.
            p.width = r.within("width", 1, 12, 4);
            break;
        case K::Hammer:
            r.only({"type", "at", "hammer", "high", "low", "width", "time"});
            // Left out, the crusher stands 6 past its trigger: `at` 70 puts it at 76.
            p.part = r.number("hammer", p.at + 6);
            p.high = r.within("high", 1, 10, p.high);
            p.low = r.within("low", 0, 9, p.low);
            // The two ranges overlap, so the pair needs its own check. The default low of 0.4 fits
            // a high of 4.5, but with high at 1.2 it exceeds 0.2 and is refused, so a small high
            // needs a low given with it.
            if (p.low > p.high - 1) r.fail("low", "must lie at least 1 below high");
            p.width = r.within("width", 0.3f, 4, 1.2f);
            p.time = r.within("time", 0.2f, 10, p.time);
            break;
        case K::Loop:
            r.only({"type", "at", "radius"});
            p.radius = r.within("radius", 2.5f, 8, p.radius);
            break;
        case K::Booster:
            r.only({"type", "at", "width"});
            p.width = r.within("width", 1, 10, 3);
            break;
        case K::Switches:
            r.only({"type", "at", "second", "gate", "height", "time"});
            p.part = r.number("second");
            p.gate = r.number("gate");
            // With the gate at 125 both switches must lie below 124. Their order relative to each
            // other is free.
            if (p.at >= p.gate - 1) r.fail("at", "the first switch must lie at least 1 before the gate");
            if (p.part >= p.gate - 1) r.fail("second", "must lie at least 1 before the gate");
            p.height = r.within("height", 1, 10, p.height);
            // The gate's default of 1.5 s replaces the struct's general default of 1 s.
            p.time = r.within("time", 0.2f, 10, 1.5f);
            break;
        case K::Lift:
            r.only({"type", "at", "width", "rise", "wait"});
            p.width = r.within("width", 2, 8, 3);
            p.rise = r.within("rise", 0.5f, 12, p.rise);
            p.wait = r.flag("wait", false);
            break;
        case K::Cubes: {
            r.only({"type", "at", "count"});
            p.count = r.has("count") ? r.integer("count") : 3;
            // `count` is the bottom row of a pyramid, so 6 already makes 6+5+4+3+2+1 = 21 crates.
            if (p.count < 1 || p.count > 6) r.fail("count", "must lie between 1 and 6");
            break;
        }
    }
    return p;
}

// Needs the finished design, with pieces, start, finish and levers filled in, because a prop's
// ground may come from any piece. Throws at the first prop that does not fit.
// LeverWriter::onGround relies on the distances tested here.
void checkLeverProps(const TrackDesign& design, std::string_view file) {
    if (design.levers.empty()) return;
    const TrackProfile profile(design);
    // Does not return: it throws with a message such as "FILE: props[3].at: stands over no
    // ground".
    auto fail = [&](const LeverProp& p, const char* field, const std::string& what) {
        throw engine::DataError(std::string(file) + ": " + p.place + "." + field + ": " + what);
    };
    // Returns the ground height at `along`, or throws naming `field`. Both ends are excluded, so a
    // prop exactly on the start or the finish is refused.
    auto ground = [&](const LeverProp& p, const char* field, float along) {
        float h = 0;
        if (along <= design.start || along >= design.finish)
            fail(p, field, "must lie between the start and the finish");
        if (!profile.heightAt(along, h)) fail(p, field, "stands over no ground");
        return h;
    };
    int pairs = 0;
    for (const LeverProp& p : design.levers) {
        switch (p.kind) {
            case K::Lever:
                ground(p, "at", p.at);
                ground(p, "part", p.part);
                break;
            case K::Falling:
                // For `at` 60 and width 5 this tests 57.5, the same point falling() takes its
                // height from. The middle of the deck may hang over a chasm and is not tested.
                ground(p, "at", p.at - p.width / 2);  // the deck is level with the ground it leaves
                break;
            case K::Hammer:
                ground(p, "at", p.at);
                ground(p, "hammer", p.part);
                break;
            case K::Loop: {
                // The circle stands on its lowest point: the ground around it must be flat.
                const float h = ground(p, "at", p.at);
                // A loop at 90 with radius 3 is sampled at 87, 88.5, 91.5 and 93; each height must
                // be within 0.01 of the one at 90.
                for (float d : {-1.0f, -0.5f, 0.5f, 1.0f}) {
                    float other = 0;
                    if (!profile.heightAt(p.at + d * p.radius, other) || std::abs(other - h) > 0.01f)
                        fail(p, "at", "a loop needs flat ground one radius either side");
                }
                break;
            }
            case K::Switches:
                // Counted over the whole level, which readLeverProp cannot do as it sees one entry
                // at a time.
                if (++pairs > 1) fail(p, "type", "a level has at most one switch pair");
                ground(p, "at", p.at);
                ground(p, "second", p.part);
                ground(p, "gate", p.gate);
                break;
            case K::Booster:
            case K::Lift:
            case K::Cubes:
                // One height is enough, since these props are placed as a whole from the ground at
                // their centre.
                ground(p, "at", p.at);
                break;
        }
    }
}

namespace {

/// Writes the objects of one level's lever props.
class LeverWriter {
public:
    // Keeps references to the design and the profile, so both must outlive the writer. The
    // "/Levers" added to the root must equal the name build() gives its top object, or the paths
    // written into the triggers lead nowhere.
    LeverWriter(const TrackDesign& design, const TrackProfile& profile, const std::string& root)
        : d_(design),
          profile_(profile),
          root_(root + "/Levers"),
          dir_(static_cast<float>(design.direction)) {}

    Json build() const {
        Json all = object("Levers");
        int n = 0;
        for (const LeverProp& p : d_.levers) {
            // The number runs across the kinds, so a lever followed by a hammer gives TurningPart1
            // and Hammer2. Names stay unique, which the paths depend on.
            const std::string id = std::to_string(++n);
            switch (p.kind) {
                case K::Lever:
                    add(all, "children", lever(p, "TurningPart" + id));
                    break;
                case K::Falling:
                    add(all, "children", falling(p, "FallingDeck" + id));
                    break;
                case K::Hammer:
                    add(all, "children", hammer(p, "Hammer" + id));
                    break;
                case K::Loop:
                    add(all, "children", loop(p, "Loop" + id));
                    break;
                case K::Booster:
                    add(all, "children", booster(p, "Booster" + id));
                    break;
                case K::Switches:
                    add(all, "children", switches(p, "Switches" + id));
                    break;
                case K::Lift:
                    add(all, "children", lift(p, "Lift" + id));
                    break;
                case K::Cubes:
                    add(all, "children", cubes(p, "Cubes" + id));
                    break;
            }
        }
        return all;
    }

private:
    // World position of the ground at `along`, raised by `lift`. It suits objects whose parents
    // have no position of their own; children of an object placed this way use local offsets
    // instead.
    Vec2 onGround(float along, float lift = 0) const {
        float h = 0;
        profile_.heightAt(along, h);  // checked when the file was read
        return {profile_.worldX(along), h + lift};
    }
    /// An angle above the ride direction as a turn about z in world space.
    float worldAngle(float degrees) const { return dir_ > 0 ? degrees : 180 - degrees; }

    // Box centred on its object unless `centre` shifts it. An object standing on the ground needs
    // a shift of half the height, or half the box lies below ground.
    static Json trigger(Vec2 size, Vec2 centre = {}) {
        Json c = {{"type", "BoxCollider3D"}, {"isTrigger", true}, {"size", vec({size.x, size.y, kDepth})}};
        if (centre.x != 0 || centre.y != 0) c["center"] = vec({centre.x, centre.y, 0});
        return c;
    }
    /// A trigger whose behaviours heed only the bike's body: the bike's other colliders riding
    /// through it need no contact tests.
    static Json bikeTrigger(Vec2 size) {
        Json c = trigger(size);
        c["triggeredBy"] = "BikeBody";
        return c;
    }
    static Json solid(Vec2 size, Vec2 offset = {}) {
        Json c = box2D(size, offset);
        // box2D writes a trigger, so this must be overwritten or nothing could rest on the shape.
        c["isTrigger"] = false;
        return c;
    }
    /// A kinematic 2D body that follows its object's tweened or scripted moves with velocity.
    static Json follower() {
        return {{"type", "Rigidbody2D"}, {"isKinematic", true}, {"followsTransform", true}};
    }
    static Json leverObject(const char* kind) { return {{"type", "LeverObject"}, {"ObjType", kind}}; }
    static Json button(engine::Vec3 at) {
        Json b = object("Button", {at.x, at.y}, at.z);
        Json mesh = boxMesh({0.9f, 0.12f, 0.9f}, {1, 1, 1, 1});
        // The same material name as BtnOrgMaterial in pressable(), so that a released button looks
        // as it did at the start.
        mesh["material"] = "ButtonReleased";
        add(b, "components", std::move(mesh));
        return b;
    }
    static void pressable(Json& lever) {
        lever["BtnMaterial"] = "ButtonPressed";
        lever["BtnOrgMaterial"] = "ButtonReleased";
    }

    // The trigger and the arm are siblings, as they stand at different places along the ride; the
    // trigger refers to the arm by path. The arm is an empty pivot and the plank hangs off it.
    Json lever(const LeverProp& p, const std::string& name) const {
        const std::string path = root_ + "/" + name;
        Json prop = object(name);
        // Centred 1.5 up and 3 high, the trigger reaches from the ground to 3 above it.
        Json trig = object("Trigger", onGround(p.at, 1.5f));
        add(trig, "components", trigger({1, 3}));
        Json l = leverObject("RotateIT");
        l["TargetObj"] = path + "/Arm";
        // Here RotPos is an angle; hammer, switches and lift put a target height into the same
        // field. For a track ridden toward negative x, 0 becomes 180 and 90 stays 90, so the plank
        // still falls along the ride.
        l["RotPos"] = vec({0, 0, worldAngle(p.to)});
        l["falltime"] = r3(p.time);
        l["falldelay"] = r3(p.delay);
        add(trig, "components", std::move(l));
        add(prop, "children", std::move(trig));

        // The pivot is raised by half the plank's thickness of 0.3, so at angle 0 on level ground
        // the plank lies on the surface.
        Json arm = object("Arm", onGround(p.part, 0.15f));
        arm["rotation"] = vec({0, 0, worldAngle(p.from)});
        add(arm, "components", follower());
        // Shifted by half its length so that one end sits on the pivot; centred, it would turn
        // about its middle.
        Json plank = object("Plank", {p.length / 2, 0});
        add(plank, "components", solid({p.length, 0.3f}));
        add(plank, "components", boxMesh({p.length, 0.3f, 2.4f}, kWood));
        add(arm, "children", std::move(plank));
        add(prop, "children", std::move(arm));
        return prop;
    }

    // Two objects share one place: Deck is the invisible 2D shape that carries the vehicle, Block
    // the drawn 3D body that drops. The trigger names both.
    Json falling(const LeverProp& p, const std::string& name) const {
        const std::string path = root_ + "/" + name;
        const Vec2 rim = onGround(p.at - p.width / 2);
        // The height comes from the rim where the deck begins and the x from its middle. Lowering
        // by half the thickness of 0.4 puts the top level with the rim.
        const Vec2 centre{profile_.worldX(p.at), rim.y - 0.2f};
        Json prop = object(name);
        Json deck = object("Deck", centre);
        add(deck, "components", solid({p.width, 0.4f}));
        add(prop, "children", std::move(deck));
        Json block = object("Block", centre);
        // Kinematic at first, so that gravity leaves the block hanging in place.
        add(block, "components", {{"type", "Rigidbody3D"}, {"isKinematic", true}, {"mass", 40}});
        // Narrower than the chasm, so that it drops clear instead of wedging between the walls
        // (a box pressed into the ground mesh costs Bullet dearly every step until it sleeps).
        add(block, "components",
            {{"type", "BoxCollider3D"}, {"size", vec({p.width - kFallingClearance, 0.4f, 2.4f})}});
        add(block, "components", boxMesh({p.width, 0.4f, 2.4f}, kWood));
        add(prop, "children", std::move(block));
        // 1.2 high and centred 0.8 above the deck's centre, the trigger starts exactly at the
        // deck's top and reaches 1.2 above it.
        Json trig = object("Trigger", {centre.x, centre.y + 0.8f});
        add(trig, "components", trigger({p.width, 1.2f}));
        Json l = leverObject("Fallingobj");
        l["TargetObj"] = path + "/Deck";
        l["RgdBdy"] = path + "/Block";
        add(trig, "components", std::move(l));
        add(prop, "children", std::move(trig));
        return prop;
    }

    Json hammer(const LeverProp& p, const std::string& name) const {
        const std::string path = root_ + "/" + name;
        constexpr float kHead = 1.2f;
        Json prop = object(name);
        Json trig = object("Trigger", onGround(p.at, 2));
        add(trig, "components", trigger({1, 4}));
        Json l = leverObject("hammer1");
        l["TargetObj"] = path + "/Frame/Head";
        // The file gives the head's lower face, while the target is its centre within Frame: low
        // 0.4 gives 0.4 + 0.6 = 1. The head starts at high + 0.6, so 4.5 gives 5.1.
        l["RotPos"] = vec({0, p.low + kHead / 2, 0});
        l["falltime"] = r3(p.time);
        add(trig, "components", std::move(l));
        add(prop, "children", std::move(trig));

        Json frame = object("Frame", onGround(p.part));
        // With high 4.5 the beam's centre lies at 6.3, which is 0.6 above the top of the resting
        // head.
        const float top = p.high + kHead + 0.6f;
        // The posts stand in front of and behind the head, whose depth of 2.4 ends at 1.2 either
        // side. Posts and beam have no collider, so only the head can block the way.
        for (float z : {-1.4f, 1.4f}) {
            Json post = object("Post", {0, top / 2}, z);
            add(post, "components", boxMesh({0.25f, top, 0.25f}, kDark));
            add(frame, "children", std::move(post));
        }
        Json beam = object("Beam", {0, top});
        add(beam, "components", boxMesh({0.4f, 0.3f, 3.1f}, kDark));
        add(frame, "children", std::move(beam));
        Json head = object("Head", {0, p.high + kHead / 2});
        add(head, "components", follower());
        add(head, "components", solid({p.width, kHead}));
        add(head, "components", boxMesh({p.width, kHead, 2.4f}, kSteel));
        add(frame, "children", std::move(head));
        add(prop, "children", std::move(frame));
        return prop;
    }

    /// Points of the loop's circle from `fromDeg` to `toDeg`, angles counted counter-clockwise
    /// from its lowest point as ridden toward positive x; `out` pushes them outward. In ride
    /// order, mirrored for tracks ridden toward negative x; the edge is then listed so the inside
    /// of the circle is its solid side.
    std::vector<Vec2> arc(const LeverProp& p, float fromDeg, float toDeg, float out = 0) const {
        const Vec2 bottom = onGround(p.at);
        const float r = p.radius + out;
        std::vector<Vec2> pts;
        // Rounding up keeps a step at 6 degrees or less: 105 degrees gives 18 steps and 19 points.
        // `toDeg` must be above `fromDeg`, as equal angles would divide by zero below.
        const int n = static_cast<int>(std::ceil((toDeg - fromDeg) / kLoopStepDeg));
        for (int i = 0; i <= n; ++i) {
            const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(n)) *
                            engine::kDegToRad;
            // The centre stays at p.radius whatever `out` is, so the inner and outer arcs are
            // concentric. Angle 0 is the bottom, 90 the side ahead and 180 the top, at twice the
            // radius.
            pts.push_back({bottom.x + dir_ * r * std::sin(a), bottom.y + p.radius - r * std::cos(a)});
        }
        // Mirroring x flips the winding of the points, and reversing their order flips it back.
        if (dir_ < 0) std::reverse(pts.begin(), pts.end());
        return pts;
    }
    /// One drawn part of the loop and its edge.
    Json loopPart(const LeverProp& p, const char* name, float fromDeg, float toDeg, bool solidNow) const {
        std::vector<Vec2> outline = arc(p, fromDeg, toDeg);
        std::vector<Vec2> outer = arc(p, fromDeg, toDeg, kLoopBand);
        // Inner arc forward, then outer arc backward, which closes the band without the outline
        // crossing itself.
        outline.insert(outline.end(), outer.rbegin(), outer.rend());
        Json part = object(name);
        add(part, "components",
            {{"type", "MeshRenderer"},
             {"shape", "Extrusion"},
             {"size", vec({1, 1, 2.4f})},
             {"color", colour(kLoopTrack)},
             {"outline", points(outline)}});
        Json edge = object("Edge");
        // Only the edge is switched off; the arc itself is still drawn.
        if (!solidNow) edge["active"] = false;
        add(edge, "components",
            {{"type", "EdgeCollider2D"}, {"friction", 1}, {"points", points(arc(p, fromDeg, toDeg))}});
        add(part, "children", std::move(edge));
        return part;
    }
    /// A circle of track in three parts: the bike climbs in on the entry arc, goes round the ring
    /// and comes down the exit arc to the ground it came from. Entry and exit cross each other, so
    /// only one is solid at a time: the gate past the top swaps them as the bike goes by.
    Json loop(const LeverProp& p, const std::string& name) const {
        const std::string path = root_ + "/" + name;
        const Vec2 bottom = onGround(p.at);
        const float r = p.radius;
        // A point `in` units inside the track at angle `deg`, by the same formula as arc(), for
        // placing the triggers.
        auto along = [&](float deg, float in) {
            const float a = deg * engine::kDegToRad;
            return Vec2{bottom.x + dir_ * (r - in) * std::sin(a), bottom.y + r - (r - in) * std::cos(a)};
        };
        Json prop = object(name);
        add(prop, "components", {{"type", "CollisionConverter"}});
        // Neighbouring parts overlap by 5 degrees (100 to 105 and 270 to 275), so the riding
        // surface has no gap at the joints.
        add(prop, "children", loopPart(p, "EntryArc", 0, 105, true));
        add(prop, "children", loopPart(p, "Ring", 100, 275, true));
        add(prop, "children", loopPart(p, "ExitArc", 270, 360, false));
        // At 200 degrees the bike has left the entry arc, which ends at 105, and has not reached
        // the exit arc, which begins at 270. The swap has to happen between those two.
        Json gate = object("Gate", along(200, 0.9f));
        add(gate, "components", bikeTrigger({1.8f, 1.8f}));
        add(gate, "components",
            {{"type", "LoopGate"}, {"entry", path + "/EntryArc/Edge"}, {"exit", path + "/ExitArc/Edge"}});
        add(prop, "children", std::move(gate));
        int n = 0;
        for (float deg : {40.0f, 160.0f}) {
            Json spin = object("Spin" + std::to_string(++n), along(deg, 0.9f));
            add(spin, "components", bikeTrigger({1.8f, 1.8f}));
            add(spin, "components", leverObject("spinCircle"));
            add(prop, "children", std::move(spin));
        }
        return prop;
    }

    Json booster(const LeverProp& p, const std::string& name) const {
        Json prop = object(name, onGround(p.at));
        Json pad = object("Pad", {0, 0.03f});
        Json mesh = boxMesh({p.width, 0.06f, 2}, {1, 1, 1, 1});
        mesh["material"] = "BoosterPad";
        add(pad, "components", std::move(mesh));
        add(prop, "children", std::move(pad));
        // The arrows are spread evenly about the middle: on a pad 3 wide they lie at -0.9, 0 and
        // 0.9.
        for (int i = 0; i < 3; ++i) {
            // Chevrons pointing along the ride.
            Json arrow = object("Arrow", {dir_ * p.width * (static_cast<float>(i) - 1) * 0.3f, 0.08f});
            arrow["rotation"] = vec({0, 0, dir_ * -45});
            add(arrow, "components", boxMesh({0.5f, 0.5f, 0.05f}, kPad));
            add(prop, "children", std::move(arrow));
        }
        Json trig = object("Trigger", {0, 1});
        add(trig, "components", trigger({p.width, 2}));
        add(trig, "components", leverObject("booster"));
        add(prop, "children", std::move(trig));
        return prop;
    }

    // Both switches are built alike and each names its own button. The gate stands in a frame of
    // its own, so its heights count from the ground at the gate rather than at the switches.
    Json switches(const LeverProp& p, const std::string& name) const {
        const std::string path = root_ + "/" + name;
        Json prop = object(name);
        int n = 0;
        for (float along : {p.at, p.part}) {
            const std::string sw = "Switch" + std::to_string(++n);
            Json s = object(sw, onGround(along));
            Json base = object("Base", {0, 0.05f});
            add(base, "components", boxMesh({1.6f, 0.1f, 1.6f}, kDark));
            add(s, "children", std::move(base));
            add(s, "children", button({0, 0.14f, 0}));
            add(s, "components", trigger({1.6f, 2}, {0, 1}));
            Json l = leverObject(n == 1 ? "swtch1" : "switch2");
            l["TargetObj"] = path + "/" + sw + "/Button";
            pressable(l);
            // Only the first switch carries the gate's path, target and time; the second has
            // nothing but its button.
            if (n == 1) {
                l["MTargetObj"] = path + "/GateFrame/Gate";
                // A gate 4 high has its centre at 2 and goes to 6.5, which leaves its lower edge
                // at 4.5, half a unit above where its top was.
                l["RotPos"] = vec({0, p.height * 1.5f + 0.5f, 0});
                l["falltime"] = r3(p.time);
            }
            add(s, "components", std::move(l));
            add(prop, "children", std::move(s));
        }
        Json frame = object("GateFrame", onGround(p.gate));
        Json gate = object("Gate", {0, p.height / 2});
        add(gate, "components", follower());
        add(gate, "components", solid({0.5f, p.height}));
        add(gate, "components", boxMesh({0.5f, p.height, 2.4f}, kSteel));
        add(frame, "children", std::move(gate));
        add(prop, "children", std::move(frame));
        return prop;
    }

    Json lift(const LeverProp& p, const std::string& name) const {
        const std::string path = root_ + "/" + name;
        Json prop = object(name, onGround(p.at));
        for (float side : {-1.0f, 1.0f}) {
            // For width 3 the posts stand at 1.7 either side, just clear of the platform's edge at
            // 1.5. They are set back in z and have no collider.
            Json post = object("Post", {side * (p.width / 2 + 0.2f), (p.rise + 1) / 2}, -1.3f);
            add(post, "components", boxMesh({0.2f, p.rise + 1, 0.2f}, kDark));
            add(prop, "children", std::move(post));
        }
        // The platform's top is level with the ground until it rises.
        Json platform = object("Platform", {0, -kLiftPlatform / 2});
        add(platform, "components", follower());
        add(platform, "components", solid({p.width, kLiftPlatform}));
        add(platform, "components", boxMesh({p.width, kLiftPlatform, 2.4f}, kSteel));
        // Button and switch are children of the platform so that they rise with it; a trigger left
        // on the ground would lose the bike as it goes up.
        add(platform, "children", button({0, kLiftPlatform / 2 + 0.06f, -0.9f}));
        Json sw = object("Switch", {0, 1.1f});
        // Only the middle 80% of the width counts, so touching the edge of the platform does not
        // start it.
        add(sw, "components", trigger({p.width * 0.8f, 1.6f}));
        Json l = leverObject(p.wait ? "liftswitch2" : "liftswitch1");
        l["TargetObj"] = path + "/Platform/Button";
        l["MTargetObj"] = path + "/Platform";
        // Target of the platform's centre: with rise 3 it goes from -0.15 to 2.85, so the top goes
        // from 0 to exactly 3.
        l["RotPos"] = vec({0, p.rise - kLiftPlatform / 2, 0});
        pressable(l);
        add(sw, "components", std::move(l));
        add(platform, "children", std::move(sw));
        add(prop, "children", std::move(platform));
        return prop;
    }

    Json cubes(const LeverProp& p, const std::string& name) const {
        constexpr float kCrate = 0.8f;
        Json prop = object(name, onGround(p.at));
        const float wide = kCrate * static_cast<float>(p.count);
        // One trigger covers the whole pile, reaching 0.3 beyond the bottom row at both ends. The
        // crates have no colliders of their own.
        add(prop, "components", trigger({wide + 0.6f, 2.6f}, {0, 1.3f}));
        add(prop, "components", leverObject("cubesSnd"));
        // A pyramid: a row of `count` crates, then one fewer on top, and so on.
        int row = 0;
        // For count 3 the rows hold 3, 2 and 1 crates with centres at heights 0.4, 1.2 and 2.
        for (int left = p.count; left > 0; --left, ++row)
            for (int i = 0; i < left; ++i) {
                // Centres the row on the prop: three crates lie at -0.8, 0 and 0.8, two at -0.4
                // and 0.4, so upper crates sit over the joints below.
                const float x = (static_cast<float>(i) - static_cast<float>(left - 1) / 2) * kCrate;
                Json crate = object("Crate", {x, kCrate * (static_cast<float>(row) + 0.5f)});
                // Drawn at 95% of the spacing, which leaves a gap of 0.04 between neighbours.
                Json mesh = boxMesh({kCrate * 0.95f, kCrate * 0.95f, kCrate * 0.95f}, {1, 1, 1, 1});
                mesh["material"] = "CrateWood";
                add(crate, "components", std::move(mesh));
                add(prop, "children", std::move(crate));
            }
        return prop;
    }

    const TrackDesign& d_;
    const TrackProfile& profile_;
    std::string root_;
    // The design's direction as a float, 1 or -1, multiplied into offsets along the ride.
    float dir_;
};

}  // namespace

// `root` is the path of the object the result will be placed under, and `profile` must belong to
// `design`. Returns a null value rather than an empty "Levers" object when the level has no lever
// props, so test for that before adding it. Run checkLeverProps on the design first.
nlohmann::ordered_json leverObjects(const TrackDesign& design, const TrackProfile& profile,
                                    const std::string& root) {
    if (design.levers.empty()) return nullptr;
    return LeverWriter(design, profile, root).build();
}

}  // namespace game
