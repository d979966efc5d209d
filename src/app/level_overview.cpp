#include "level_overview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics2d/physics2d.h"
#include "engine/render/painter.h"
#include "engine/render/render.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

constexpr float kAbove = 6;       // world units of sky above the track, room for the labels
constexpr float kBelow = 3;       // and of ground below it
constexpr float kEnds = 3;        // before the first ground and after the last
constexpr float kTick = 10;       // distance marks along the ride, world units
constexpr int kLabelPixels = 14;  // font size of the labels
const Color kStart{0.15f, 0.75f, 0.25f, 1};
const Color kFinish{0.9f, 0.15f, 0.15f, 1};
const Color kProp{0.1f, 0.1f, 0.12f, 0.8f};
const Color kRule{0, 0, 0, 0.6f};

/// The groups of a level whose children are what a designer places.
constexpr std::array<const char*, 5> kPropGroups = {"Props", "Hazards", "Water", "Motion", "Levers"};

struct Marker {
    std::string text;
    Vec3 at;
    Color color;
    bool line = false;  // a full-height line through the strip (start and finish)
};

/// Left, right, bottom and top of the riding surface and the props, world units.
struct Bounds {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    void add(Vec3 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
};

/// Where a prop is seen: the middle of what it draws (a bridge's root sits at the origin, its
/// planks over the gap), or its own place when it draws nothing.
Vec3 seenAt(const Object& prop) {
    Vec3 sum{};
    int count = 0;
    auto visit = [&](const Object& o, auto& self) -> void {
        if (!o.activeSelf()) return;
        if (o.getComponent<engine::MeshRenderer>()) {
            sum = sum + o.transform().position();
            ++count;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) self(o.child(i), self);
    };
    visit(prop, visit);
    return count ? sum * (1.0f / static_cast<float>(count)) : prop.transform().position();
}

void collectGround(const Object& o, Bounds& b) {
    if (auto* edge = o.getComponent<engine::EdgeCollider2D>())
        for (Vec2 p : edge->points()) b.add(o.transform().transformPoint({p.x, p.y, 0}));
    for (std::size_t i = 0; i < o.childCount(); ++i) collectGround(o.child(i), b);
}

std::vector<Marker> markersOf(const Object& level, Bounds& bounds) {
    std::vector<Marker> markers;
    if (const Object* start = level.findChild("StartPoint"))
        markers.push_back({"START", start->transform().position(), kStart, true});
    if (const Object* finish = level.findChild("Finish")) {
        Vec3 at = finish->transform().position();
        if (auto* trigger = finish->getComponent<engine::BoxCollider2D>()) at.y -= trigger->size().y * 0.5f;
        markers.push_back({"FINISH", at, kFinish, true});
    }
    for (const char* group : kPropGroups) {
        const Object* g = level.findChild(group);
        if (!g || !g->activeSelf()) continue;
        for (std::size_t i = 0; i < g->childCount(); ++i) {
            const Object& prop = g->child(i);
            if (!prop.activeSelf() || prop.name() == "DeadZone") continue;  // the chasm's floor
            Vec3 at = seenAt(prop);
            markers.push_back({prop.name(), at, kProp});
            bounds.add(at);
        }
    }
    return markers;
}

void quad(engine::Painter& painter, engine::Rect r, Color c, const engine::Texture* texture = nullptr) {
    const Vec2 a{r.x, r.y}, b{r.x + r.width, r.y}, d{r.x, r.y + r.height}, e{r.x + r.width, r.y + r.height};
    const std::array<engine::Vertex2D, 6> v = {
        {{a, c, {0, 0}}, {b, c, {1, 0}}, {e, c, {1, 1}}, {a, c, {0, 0}}, {e, c, {1, 1}}, {d, c, {0, 1}}}};
    painter.drawTriangles(v, texture);
}

/// A label of white text on `color`, its bottom-left corner at (x, y) pixels; its width.
float label(engine::Painter& painter, const std::string& text, float x, float y, Color color) {
    auto picture = painter.text(text, kLabelPixels);
    if (!picture) return 0;
    const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
    quad(painter, {x - 3, y - 2, w + 6, h + 4}, color);
    quad(painter, {x, y, w, h}, {1, 1, 1, 1}, picture.get());
    return w;
}

/// Distance marks along the bottom of a strip: a tick every 10, the distance every 50.
void drawRuler(engine::Painter& painter, const engine::Camera& camera) {
    const engine::Rect view = camera.pixelRect();
    quad(painter, {view.x, view.y + view.height - 1, view.width, 2}, kRule);  // the strip's top edge
    const Vec3 centre = camera.transform().position();
    const float left = centre.x - LevelOverview::kStripLength * 0.5f;
    for (float x = std::ceil(left / kTick) * kTick; x <= left + LevelOverview::kStripLength; x += kTick) {
        const float px = camera.worldToScreenPoint({x, centre.y, 0}).x;
        const bool major = std::fmod(std::fabs(x), 5 * kTick) < 0.5f;
        quad(painter, {px - 1, view.y, 2, major ? 14.0f : 7.0f}, kRule);
        if (major) label(painter, std::to_string(static_cast<int>(std::fabs(x))), px + 4, view.y + 2, kRule);
    }
}

/// Names and lines over the strips, drawn after the cameras.
void drawMarkers(engine::Painter& painter, const std::vector<engine::Camera*>& strips,
                 const std::vector<Marker>& markers) {
    for (engine::Camera* camera : strips) {
        const engine::Rect view = camera->pixelRect();
        painter.setClip(&view);
        drawRuler(painter, *camera);
        // Left to right on the picture, so labels close together can step up and none hides another.
        std::vector<std::pair<Vec3, const Marker*>> placed;
        for (const Marker& m : markers) {
            Vec3 p = camera->worldToScreenPoint(m.at);
            if (p.x > view.x - 200 && p.x < view.x + view.width + 200) placed.push_back({p, &m});
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
        float lastRight = -1e9f, row = 0;
        for (const auto& [p, marker] : placed) {
            const Marker& m = *marker;
            if (m.line) quad(painter, {p.x - 1.5f, view.y, 3, view.height}, m.color);
            const float w = static_cast<float>(m.text.size()) * kLabelPixels * 0.6f;  // about; for the rows
            const float h = kLabelPixels + 6;
            row = p.x - w * 0.5f < lastRight + 6 ? row + 1 : 0;
            const float y = m.line ? view.y + view.height - h - 4 : p.y + 16 + row * (h + 2);
            if (!m.line) quad(painter, {p.x - 1, p.y, 2, y - p.y}, m.color);
            label(painter, m.text, p.x - w * 0.5f, y, m.color);
            lastRight = p.x + w * 0.5f;
        }
        painter.setClip(nullptr);
    }
}

}  // namespace

bool LevelOverview::save(engine::Engine& engine, int number, const std::filesystem::path& file) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", number);
    Object* level = engine.findOrNull(name);
    auto* render = engine.find<engine::Render>();
    if (!level || !render || !render->painter()) {
        engine::log::error(std::string("overview: level ") + name +
                           " is not loaded, or nothing can be drawn");
        return false;
    }
    const Color sky =
        render->mainCamera() ? render->mainCamera()->backgroundColor : Color{0.6f, 0.75f, 0.9f, 1};

    Bounds bounds;
    if (const Object* ground = level->findChild("Ground")) collectGround(*ground, bounds);
    const std::vector<Marker> markers = markersOf(*level, bounds);
    for (const Marker& m : markers) bounds.add(m.at);

    // Only the level is drawn: every other root goes dark, and so does the fog.
    Object* root = level;
    while (root->parent()) root = root->parent();
    engine::Scene& scene = engine.activeScene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
        if (&scene.root(i) != root) scene.root(i).setActive(false);
    render->fog().enabled = false;
    // The far hills and trees only hide the track's outline.
    if (Object* scenery = level->findChild("Environment")) scenery->setActive(false);

    const float height = (bounds.top - bounds.bottom) + kAbove + kBelow;
    const int strips =
        std::max(1, static_cast<int>(std::ceil((bounds.right - bounds.left + 2 * kEnds) / kStripLength)));
    const int stripPixels = static_cast<int>(std::ceil(height * kPixelsPerUnit));
    render->setScreenSize(static_cast<int>(kStripLength * kPixelsPerUnit), strips * stripPixels);

    // A track ridden toward negative x is seen from behind, so every picture reads left to right
    // from the start, as its level file does; its ground, drawn for the front, is drawn from
    // behind as well.
    const Object* start = level->findChild("StartPoint");
    const Object* finish = level->findChild("Finish");
    const bool reversed =
        start && finish && finish->transform().position().x < start->transform().position().x;
    std::vector<engine::Camera*> cameras;
    for (int k = 0; k < strips; ++k) {
        Object& o = engine.activeScene().createObject("OverviewStrip" + std::to_string(k + 1));
        const float along = (static_cast<float>(k) + 0.5f) * kStripLength;
        o.transform().setPosition({reversed ? bounds.right + kEnds - along : bounds.left - kEnds + along,
                                   (bounds.bottom - kBelow + bounds.top + kAbove) * 0.5f,
                                   reversed ? 60.0f : -60.0f});
        if (reversed) o.transform().setEulerAngles({0, 180, 0});
        auto& camera = o.addComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = height * 0.5f;
        camera.farClip = 200;
        camera.backgroundColor = sky;
        camera.depth = 100;
        camera.drawsBackFaces = reversed;
        camera.viewportPosition = {0, 1 - static_cast<float>(k + 1) / static_cast<float>(strips)};
        camera.viewportSize = {1, 1 / static_cast<float>(strips)};
        cameras.push_back(&camera);
    }
    render->addOverlay(
        [cameras, markers](engine::Painter& painter) { drawMarkers(painter, cameras, markers); });
    render->drawFrame();
    return render->saveScreenshot(file);
}
