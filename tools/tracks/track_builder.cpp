#include "tracks/track_builder.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/core.h"
#include "textures/terrain_pictures.h"
#include "tracks/track_json.h"
#include "tracks/track_levers.h"
#include "tracks/track_motion.h"
#include "tracks/track_profile.h"
#include "tracks/track_theme.h"

namespace game {
namespace {

using namespace trackjson;

constexpr float kGroundDepth = 6;  // z extent of the ground, centred on the riding plane
constexpr float kBelowLowest = 4;  // how far the ground's mesh reaches below its lowest point
// How far the drawn ground reaches below its lowest point: the end pages' camera, looking down past
// the mesh's foot, saw the void under the ground.
constexpr float kDrawnBelow = 60;
constexpr float kDeckThickness = 0.4f;
static_assert(kGroundDepth == textures::kTopDepth && kDeckThickness == textures::kDeckDepth,
              "the track's pictures are painted for these sizes");
constexpr float kGroundFriction = 1;  // the wheels' own friction decides the grip
constexpr float kFinishHeight = 14;
constexpr float kTreeSpacing = 24;
/// The end pages' camera looks at the finish from beside the track; a tree there filled the view.
constexpr float kTreesClearOfFinish = 8;
/// How far the low hills run on past either end of the track: the start and finish cameras look
/// along the track from beside it, and must not see where the hills end.
constexpr float kHillsBeyond = 1000;
/// How far below the track's lowest point they reach, so a camera looking down past the
/// track's edge sees hillside, not where the hills end.
constexpr float kHillsBelow = 200;

const Color kWater{0.15f, 0.45f, 0.8f, 1};
const Color kSpikes{0.78f, 0.12f, 0.1f, 1};
const Color kWool{0.95f, 0.93f, 0.88f, 1};
const Color kBeam{0.55f, 0.9f, 1, 0.9f};
const Color kSwitchBase{0.3f, 0.3f, 0.33f, 1};
const Color kSwitchPad{0.95f, 0.75f, 0.1f, 1};
const Color kPost{0.9f, 0.9f, 0.9f, 1};
const Color kBanner{0.1f, 0.1f, 0.1f, 1};
const Color kEffect{1, 0.85f, 0.2f, 0.85f};
const Color kTrunk{0.35f, 0.24f, 0.14f, 1};

/// Builds one level root; `root` is its path in the prefab, for references.
class LevelWriter {
public:
    // Keeps references to both arguments, so they must outlive the writer. The profile is worked
    // out once here and serves every later height lookup.
    LevelWriter(const TrackDesign& design, const TrackBuilder::Types& types)
        : d_(design), types_(types), profile_(design), theme_(*findTrackTheme(design.theme)) {
        name_ = TrackBuilder::prefabName(design.level);
        root_ = name_;
    }

    // Assembles the whole level. The part builders only read the members and return their own
    // subtree, so a new part needs just one more child here.
    Json build() {
        Json level = object(name_);
        // The component is written only when its type is registered. Its environment path must
        // match the name given in environment(), which is a direct child of the root.
        if (types_.levelData)
            add(level, "components",
                {{"type", "LevelData"},
                 {"EnvironObject", root_ + "/Environment"},
                 {"EnviYpos", -1},
                 {"fogColor", colour(theme_.fog)},
                 {"CameraColor", colour(theme_.camera)},
                 {"themeNum", theme_.themeNum}});
        add(level, "children", object("StartPoint", onGround(d_.start, TrackBuilder::kStartLift)));
        add(level, "children", ground());
        add(level, "children", water());
        add(level, "children", hazards());
        add(level, "children", props());
        // A null result means the design has nothing of this kind, and then no child is added; the
        // same goes for the motions below.
        if (Json levers = leverObjects(d_, profile_, root_); !levers.is_null())
            add(level, "children", std::move(levers));
        if (Json motions = motionObjects(d_, profile_, root_); !motions.is_null())
            add(level, "children", std::move(motions));
        add(level, "children", finish());
        add(level, "children", environment());
        return level;
    }

private:
    // Puts the level's name in front, so that a run over many levels tells which design is at
    // fault. It never returns, which lets callers go on without a fallback value.
    [[noreturn]] void fail(const std::string& what) const { throw engine::DataError(name_ + ": " + what); }

    /// The world point `lift` above the ground at a distance along the ride.
    Vec2 onGround(float along, float lift = 0) const {
        // The height is filled in by the lookup and is used only when that reports ground. Over a
        // gap the build stops here instead of placing the object at height 0.
        float h = 0;
        if (!profile_.heightAt(along, h)) fail("nothing stands on ground at " + std::to_string(along));
        return {profile_.worldX(along), h + lift};
    }

    Json ground() const {
        Json g = object("Ground");
        add(g, "components", {{"type", "CollisionConverter"}});
        const float base = profile_.lowest() - kBelowLowest;
        int n = 0;
        for (const TrackProfile::Run& run : profile_.runs()) {
            // The solid is the riding surface closed below; a gap's wall is its side.
            std::vector<Vec2> outline;
            for (Vec2 p : run.points)
                if (outline.empty() || p.x != outline.back().x)
                    outline.push_back(p);
                else if (p.y > outline.back().y)
                    outline.back() = p;
            const std::vector<Vec2> surface = outline;
            float bottom = run.deck ? outline.front().y - kDeckThickness : base;
            outline.push_back({outline.back().x, bottom});
            outline.push_back({outline.front().x, bottom});

            // The mesh renderer gives the piece its 3D collider (the crash lands on it) and is not
            // drawn: the terrain renderer draws the piece.
            Json piece = object((run.deck ? "Bridge" : "Ground") + std::to_string(++n));
            add(piece, "components",
                {{"type", "MeshRenderer"},
                 {"enabled", false},
                 {"shape", "Extrusion"},
                 {"size", vec({1, 1, kGroundDepth})},
                 {"outline", points(outline)}});
            add(piece, "components",
                terrain(surface, run.deck ? bottom : profile_.lowest() - kDrawnBelow, run.deck));
            Json edge = object("Edge");
            add(edge, "components",
                {{"type", "EdgeCollider2D"},
                 {"friction", r3(kGroundFriction)},
                 {"points", points(run.points)}});
            add(piece, "children", std::move(edge));
            add(g, "children", std::move(piece));
        }
        return g;
    }

    /// A ground piece drawn side-on in its theme's pictures, or a bridge deck in planks.
    Json terrain(const std::vector<Vec2>& surface, float bottom, bool deck) const {
        const std::string pictures = deck ? "planks" : theme_.name;
        return {{"type", "TerrainRenderer"},
                {"surface", points(surface)},
                {"bottom", r3(bottom)},
                {"depth", kGroundDepth},
                {"tile", textures::kTile},
                {"faceDepth", deck ? kDeckThickness : textures::kFaceDepth},
                {"face", textures::facePicture(pictures)},
                {"top", textures::topPicture(pictures)}};
    }

    Json water() const {
        Json w = object("Water");
        for (const TrackProfile::Box& b : profile_.water()) {
            Json pool = object("waterTrigger", b.centre);
            add(pool, "components", box2D(b.size));
            add(pool, "components",
                {{"type", "MeshRenderer"},
                 {"shape", "Water"},
                 {"size", vec({b.size.x, b.size.y, kGroundDepth - 0.2f})},
                 {"paint", colour(kWater)}});
            add(w, "children", std::move(pool));
        }
        return w;
    }

    Json hazards() const {
        Json h = object("Hazards");
        for (const TrackProp& p : d_.props) {
            if (p.kind != TrackProp::Kind::Hazard) continue;
            // Raised by half its height because the box is centred on its object: spikes 1 high
            // have their centre at 0.5 and their foot on the ground.
            Json spikes = object("Spikes", onGround(p.at, p.height * 0.5f));
            add(spikes, "components", box2D({p.width, p.height}));
            add(spikes, "components", boxMesh({p.width, p.height, 2}, kSpikes));
            add(h, "children", std::move(spikes));
        }
        // Chasm zones bring their own centre, as there is no ground below to measure from. They
        // get a collider but no mesh, so nothing is drawn.
        for (const TrackProfile::Box& b : profile_.chasms()) {
            Json zone = object("DeadZone", b.centre);
            add(zone, "components", box2D(b.size));
            add(h, "children", std::move(zone));
        }
        return h;
    }

    Json props() const {
        Json all = object("Props");
        int gates = 0;
        for (const TrackProp& p : d_.props) {
            if (p.kind == TrackProp::Kind::Wool) {
                Json wool = object("Wool", onGround(p.at, 0.6f));
                wool["tag"] = "wool";
                add(wool, "components", box2D({1.2f, 1.2f}));
                add(wool, "components", boxMesh({1.2f, 1.2f, 1.2f}, kWool));
                add(all, "children", std::move(wool));
            } else if (p.kind == TrackProp::Kind::Electric) {
                // The count is tested before it goes up: the first gate gets no suffix, the second
                // "2", the third "3". Gate and switch receive the same name, which ties them
                // together.
                std::string suffix = gates++ ? std::to_string(gates) : "";
                add(all, "children", electricGate(p, "ElectricGate" + suffix));
                add(all, "children", floorSwitch(p, "ElectricGate" + suffix));
            }
        }
        return all;
    }

    /// Three live beams side by side; the floor switch turns them off one at a time.
    Json electricGate(const TrackProp& p, const std::string& name) const {
        Json gate = object(name, onGround(p.at));
        // Beams stand at 0, 0.8 and 1.6 along the ride, to the left when the level runs that way,
        // so the first one met is always at the gate's own position. Centred at 3 and 6 high, they
        // start at the ground.
        for (int i = 0; i < 3; ++i) {
            Json beam =
                object("Beam" + std::to_string(i + 1), {static_cast<float>(d_.direction) * 0.8f * i, 3});
            beam["tag"] = "electric";
            add(beam, "components", box2D({0.3f, 6}));
            add(beam, "components", boxMesh({0.25f, 6, 2}, kBeam));
            add(gate, "children", std::move(beam));
        }
        return gate;
    }

    /// The pad moves along its frame's local z; the frame turns that axis upright and shrinks it.
    Json floorSwitch(const TrackProp& p, const std::string& gate) const {
        Json sw = object("switchelectric", onGround(p.switchAt));
        // The offset of half the height puts the trigger's lower edge on the ground, so it covers
        // a bike standing on the pad.
        add(sw, "components", box2D({2.4f, 2.5f}, {0, 1.25f}));
        // Without the registered type the switch is still built and drawn, but nothing links it to
        // its gate.
        if (types_.switchHandler)
            add(sw, "components",
                {{"type", "switchHandler"},
                 {"switchObj", root_ + "/Props/switchelectric/SwitchFrame/Pad"},
                 {"TargetObject", root_ + "/Props/" + gate}});
        Json base = object("SwitchBase", {0, 0.04f});
        add(base, "components", boxMesh({2.2f, 0.08f, 1.6f}, kSwitchBase));
        add(sw, "children", std::move(base));
        // With z turned upright and scaled by 0.15, the pad's 0.92 becomes a height of about 0.14
        // and its 0.6 thickness 0.09. It thus spans roughly 0.09 to 0.18, just above the base,
        // whose top is at 0.08.
        Json frame = object("SwitchFrame");
        frame["rotation"] = vec({-90, 0, 0});
        frame["scale"] = vec({1, 1, 0.15f});
        Json pad = object("Pad", {}, 0.92f);
        add(pad, "components", boxMesh({1.6f, 1.2f, 0.6f}, kSwitchPad));
        add(frame, "children", std::move(pad));
        add(sw, "children", std::move(frame));
        return sw;
    }

    Json finish() const {
        Vec2 at = onGround(d_.finish);
        Json f = object("Finish", {at.x, at.y + kFinishHeight * 0.5f});
        f["tag"] = "completetrig";
        add(f, "components", box2D({1, kFinishHeight}));
        const float low = -kFinishHeight * 0.5f;
        Json effect = object("FinishEffect", {0, low + 3});
        effect["active"] = false;
        add(effect, "components",
            {{"type", "MeshRenderer"},
             {"shape", "Glow"},
             {"size", vec({0.4f, 6, 4})},
             {"color", colour(kEffect)}});
        add(f, "children", std::move(effect));
        for (float z : {-2.2f, 2.2f}) {
            Json post = object("Post", {0, low + 3}, z);
            add(post, "components", boxMesh({0.2f, 6, 0.2f}, kPost));
            add(f, "children", std::move(post));
        }
        Json banner = object("Banner", {0, low + 6});
        add(banner, "components",
            {{"type", "MeshRenderer"},
             {"shape", "Checker"},
             {"size", vec({0.3f, 0.8f, 4.6f})},
             {"segments", 2},
             {"paint", colour(kBanner)}});
        add(f, "children", std::move(banner));
        return f;
    }

    /// Low hills behind the track (the nearest range of the camera's sky, which draws the farther
    /// ones) and trees beside it, placed the same way every time from the level number.
    Json environment() const {
        Json env = object("Environment");
        env["active"] = false;
        const float length = d_.finish + 20;
        std::vector<Vec2> hills;
        const float seed = static_cast<float>(d_.level) * 1.7f;
        for (float s = -kHillsBeyond; s <= length + kHillsBeyond; s += 20)
            hills.push_back({profile_.worldX(s),
                             1 + 3 * std::sin(s * 0.05f + seed) + 2 * std::sin(s * 0.13f + 2 * seed)});
        if (d_.direction < 0) std::reverse(hills.begin(), hills.end());
        const float bottom = profile_.lowest() - kHillsBelow;
        hills.push_back({hills.back().x, bottom});
        hills.push_back({hills.front().x, bottom});
        Json far = object("FarHills", {0, 0}, 40);
        add(far, "components",
            {{"type", "MeshRenderer"},
             {"shape", "Extrusion"},
             {"size", vec({1, 1, 4})},
             {"color", colour(theme_.hills)},
             {"outline", points(hills)}});
        add(env, "children", std::move(far));

        int n = 0;
        for (float s = 10; s < length; s += kTreeSpacing) {
            float h = 0;
            if (!profile_.heightAt(s, h) || standsInProp(s) || std::fabs(s - d_.finish) < kTreesClearOfFinish)
                continue;
            float z = 1.8f + 0.8f * static_cast<float>(n++ % 2);
            Json tree = object("Tree", {profile_.worldX(s), h}, z);
            Json trunk = object("Trunk", {0, 1});
            add(trunk, "components", boxMesh({0.4f, 2, 0.4f}, kTrunk));
            Json crown = object("Crown", {0, 3});
            add(crown, "components",
                {{"type", "MeshRenderer"},
                 {"shape", "Extrusion"},
                 {"size", vec({1, 1, 2.2f})},
                 {"color", colour(theme_.trees)},
                 {"outline", points(crownOutline(n))}});
            add(tree, "children", std::move(trunk));
            add(tree, "children", std::move(crown));
            add(env, "children", std::move(tree));
        }
        return env;
    }

    /// A leafy crown seen side-on: a round outline with a few soft lobes, turned a little
    /// differently on each tree so that neighbours do not look stamped.
    static std::vector<Vec2> crownOutline(int tree) {
        constexpr int kCorners = 20;
        const float turn = 1.3f * static_cast<float>(tree);
        std::vector<Vec2> outline;
        for (int i = 0; i < kCorners; ++i) {
            const float a = 2 * engine::kPi * static_cast<float>(i) / kCorners;
            const float r = 1.2f * (1 + 0.09f * std::cos(5 * a + turn));
            outline.push_back({r * std::cos(a), 1.1f * r * std::sin(a)});
        }
        return outline;
    }

    /// A tree there would grow through a loop, a lift or a block.
    bool standsInProp(float s) const {
        // The margin of 1.5 is more than the crown's half width of 1.1, which leaves 0.4 clear
        // beside the prop.
        for (const LeverProp& p : d_.levers) {
            if (p.kind == LeverProp::Kind::Loop && std::fabs(s - p.at) < p.radius + 1.5f) return true;
            if (p.kind == LeverProp::Kind::Lift && std::fabs(s - p.at) < p.width / 2 + 1.5f) return true;
        }
        for (const MotionProp& p : d_.motions)
            if (p.kind == MotionProp::Kind::Block && std::fabs(s - p.at) < p.width / 2 + 1.5f) return true;
        return false;
    }

    const TrackDesign& d_;
    const TrackBuilder::Types& types_;
    TrackProfile profile_;
    const TrackTheme& theme_;
    std::string name_;
    std::string root_;
};

/// Objects with children spread over lines; everything else of an object stays on one line.
void write(std::ostream& out, const Json& o, int indent) {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    out << pad << "{";
    bool first = true;
    // Children are held back and written last wherever the key comes in the object, because they
    // are the only part that recurses onto new lines. The flag keeps the commas right even when
    // there is no other key.
    for (const auto& [key, value] : o.items()) {
        if (key == "children") continue;
        out << (first ? "" : ", ") << Json(key).dump() << ": " << value.dump();
        first = false;
    }
    if (o.contains("children")) {
        out << (first ? "" : ", ") << "\"children\": [\n";
        const Json& children = o["children"];
        for (std::size_t i = 0; i < children.size(); ++i) {
            write(out, children[i], indent + 2);
            out << (i + 1 < children.size() ? ",\n" : "\n");
        }
        out << pad << "]";
    }
    out << "}";
}

std::string prefabText(const Json& root) {
    std::ostringstream out;
    out << "{\"object\":\n";
    write(out, root, 0);
    out << "\n}\n";
    return out.str();
}

}  // namespace

// Pads to at least two digits: 7 gives Level07, 100 gives Level100. The root object, the paths
// inside the prefab, the index and the output file all take their name from here, so they agree.
std::string TrackBuilder::prefabName(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", level);
    return name;
}

std::string TrackBuilder::levelPrefab(const TrackDesign& level) const {
    // The writer is a temporary that lives until the text is made, so its references to the design
    // and types stay valid throughout.
    return prefabText(LevelWriter(level, types_).build());
}

std::string TrackBuilder::levelsIndex(const std::vector<TrackDesign>& levels) {
    Json root = object("Levels");
    for (const TrackDesign& design : levels) {
        Json level = object(prefabName(design.level));
        // Each entry is an inactive, deferred stub that names its prefab; no level content is
        // built here, so a design with misplaced objects does not fail at this point.
        level["active"] = false;
        level["prefab"] = level["name"];
        level["deferred"] = true;
        add(root, "children", std::move(level));
    }
    return prefabText(root);
}

}  // namespace game
