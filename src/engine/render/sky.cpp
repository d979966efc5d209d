#include "engine/render/sky.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
// Gradient bands in pixels: narrow enough that neighbouring bands differ by less than a step of
// an 8-bit channel on the themes' skies, and each is one colour.
constexpr float kBandPixels = 4;

/// 0..1, the same for the same cell and seed.
float hash01(int cell, std::uint32_t seed) {
    return static_cast<float>(scrambleBits(static_cast<std::uint32_t>(cell) * 0x9e3779b9U + seed) >> 8) /
           16777216.0f;
}
/// Smooth value noise 0..1 along one axis.
float noise(float x, std::uint32_t seed) {
    float cell = std::floor(x);
    float f = x - cell;
    int i = static_cast<int>(cell);
    return lerp(hash01(i, seed), hash01(i + 1, seed), f * f * (3 - 2 * f));
}
/// Sharp crests: value noise folded at its middle.
float ridged(float x, std::uint32_t seed) {
    return 1 - std::abs(2 * noise(x, seed) - 1);
}

float luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
}  // namespace

/// One range of silhouettes: how far behind the camera's target it stands, the world height of
/// its foot, its skyline (world height above the foot at a world x) and whether trees grow on it.
struct Sky::Layer {
    float distance;
    float foot;
    float (*skyline)(float x);
    bool trees;
};

namespace {
float mountains(float x) {
    return 10 + 50 * (0.6f * ridged(x / 90, 11) + 0.3f * ridged(x / 37, 23) + 0.1f * noise(x / 11, 5));
}
float hills(float x) {
    return 6 + 12 * (0.7f * noise(x / 45, 31) + 0.3f * noise(x / 17, 47));
}
constexpr float kTreeCell = 7;  // world units between possible trees on the near range
}  // namespace

void Sky::draw(Painter& painter, const Camera& camera, const Projection& projection, const FogSettings& fog) {
    viewport_ = projection.viewport;
    eye_ = camera.transform().position();
    Quat toView = camera.transform().rotation().inverse();
    float tanHalf = projection.orthographic ? 0.577f : projection.tanHalfFov;
    focal_ = viewport_.height / (2 * tanHalf);
    // The horizon is where a level gaze straight ahead lands; "ahead" is world +z, into the scene.
    Vec3 forward = camera.transform().rotation() * Vec3{0, 0, 1};
    Vec3 level = Vec3{forward.x, 0, forward.z};
    level = level.length() > 1e-3f ? level.normalized() : Vec3{0, 0, 1};
    Vec3 gaze = toView * level, ahead = toView * Vec3{0, 0, 1};
    auto screenOf = [&](Vec3 v) {
        Vec3 p = v * (1 / v.z);
        return Vec2{viewport_.center().x + p.x * focal_, viewport_.center().y + p.y * focal_};
    };
    horizonY_ = projection.orthographic ? viewport_.y + 0.4f * viewport_.height : screenOf(gaze).y;
    aheadX_ = !projection.orthographic && ahead.z > 0.1f ? screenOf(ahead).x : viewport_.center().x;

    const Color sky = withAlpha(camera.backgroundColor, 1);
    const Color horizon = withAlpha(fog.enabled ? fog.colour : Color::lerp(sky, {1, 1, 1, 1}, 0.4f), 1);
    // Each range is solid below its lowest point; what a nearer range covers is not filled twice.
    const Layer far{340, -8, mountains, false}, near{130, -4, hills, true};
    const float farFloor = ridge(far, farRidge_), nearFloor = ridge(near, nearRidge_);
    // Aerial perspective: the fog leaves the far range little of its shade, the near one more.
    const Color shadow = scaled(sky, 0.42f);
    const Color nearColour = Color::lerp(horizon, scaled(shadow, 0.8f), 0.55f);
    // The near range's solid foot goes down first, over the whole view: on a GPU a fill of the
    // whole target is a clear, a fraction of the cost of drawing its pixels. What lies behind the
    // near range is then drawn above its foot only.
    painter.fill(viewport_, nearColour);
    const Rect aboveFoot{viewport_.x, nearFloor, viewport_.width, viewport_.y + viewport_.height - nearFloor};
    painter.setClip(&aboveFoot);
    gradient(painter, scaled(sky, 0.82f), horizon, std::max(farFloor, nearFloor));
    light(painter, sky, horizon, camera.skyLightOffset);
    silhouettes(painter, far, farRidge_, farFloor, nearFloor, Color::lerp(horizon, shadow, 0.3f));
    painter.setClip(&viewport_);
    silhouettes(painter, near, nearRidge_, nearFloor, nearFloor, nearColour);
    painter.setClip(nullptr);
}

void Sky::gradient(Painter& painter, Color top, Color horizon, float covered) {
    const float topY = viewport_.y + viewport_.height;
    const float low = std::clamp(horizonY_, viewport_.y, topY);
    bands_.clear();
    if (low > covered) bands_.push_back({{viewport_.x, covered, viewport_.width, low - covered}, horizon});
    for (float y = low; y < topY; y += kBandPixels)
        bands_.push_back({{viewport_.x, y, viewport_.width, std::min(kBandPixels, topY - y)},
                          gradientAt(y + kBandPixels * 0.5f, top, horizon)});
    painter.fill(bands_);
}

Color Sky::gradientAt(float y, Color top, Color horizon) const {
    // Measured from the horizon up to the top of the screen, or of the view above a low horizon:
    // the colour leaves the horizon quickly and settles towards the top colour.
    const float span = std::max(viewport_.y + viewport_.height - horizonY_, viewport_.height * 0.5f);
    return Color::lerp(horizon, top, std::sqrt(clamp01((y - horizonY_) / span)));
}

void Sky::light(Painter& painter, Color sky, Color horizon, float offset) {
    const float h = viewport_.height, w = viewport_.width;
    const float topY = viewport_.y + h;
    // At one place across the screen wherever the camera turns: a ride camera looking across the
    // track hid it behind the level bar's middle.
    const float x = viewport_.center().x + offset * w;
    const float high = std::max(horizonY_ + 0.12f * h, std::min(horizonY_ + 0.5f * h, topY - 0.2f * h));
    // A camera looking down lifts the horizon to the top of the screen: a light of this radius
    // stays clear of the top edge and sinks behind the ranges instead.
    const auto belowTop = [&](float y, float r) { return std::min(y, topY - 0.055f * h - r); };
    if (luma(sky) < 0.2f) {
        // Night: stars turn with the camera's heading but have no parallax.
        for (int i = 0; i < 90; ++i) {
            float sx = viewport_.x + std::fmod(hash01(i, 3) * 1.5f * w + (aheadX_ - viewport_.x), 1.5f * w);
            float sy = horizonY_ + 0.08f * h + hash01(i, 7) * (topY - horizonY_);
            float r = (0.8f + 1.2f * hash01(i, 9)) * h / 720;
            disc(sx, sy, r, {1, 1, 0.95f, 0.45f + 0.5f * hash01(i, 13)}, 4);
        }
        flush(painter);
        const float r = 0.045f * h;
        const float y = belowTop(high, r);
        // Both glows are even over the moon and its shadowed side, and fade out beyond.
        const Color outerGlow{0.8f, 0.85f, 1, 0.06f}, innerGlow{0.85f, 0.9f, 1, 0.1f};
        halo(x, y, 1.5f * r, 3 * r, outerGlow, 24);
        halo(x, y, 1.5f * r, 1.9f * r, innerGlow, 24);
        flush(painter);
        disc(x, y, r, {0.94f, 0.94f, 0.86f, 1}, 28);
        // The crescent: the dark side is the sky behind it seen through the glow, so it reads as
        // the moon's shadowed part rather than a dark disc on the glow.
        const Color behind = gradientAt(y + 0.2f * r, scaled(sky, 0.82f), horizon);
        const Color shadow = Color::lerp(Color::lerp(behind, outerGlow, outerGlow.a), innerGlow, innerGlow.a);
        disc(x + 0.45f * r, y + 0.2f * r, 0.85f * r, withAlpha(shadow, 1), 28);
        flush(painter);
        return;
    }
    const bool setting = sky.r > sky.b && luma(sky) < 0.6f;
    // The setting sun is larger, yet narrower than the bar's gap.
    const float r = (setting ? 0.06f : 0.042f) * h;
    // A setting sun half down behind the far range.
    const float y = belowTop(setting ? horizonY_ + 0.15f * h : high, r);
    const Color core = setting ? Color{1, 0.78f, 0.5f, 1} : Color{1, 0.98f, 0.88f, 1};
    const Color glow = setting ? Color{1, 0.62f, 0.42f, 1} : Color{1, 1, 0.92f, 1};
    halo(x, y, 1.2f * r, 3.4f * r, withAlpha(glow, 0.12f), 32);
    halo(x, y, 1.2f * r, 1.9f * r, withAlpha(glow, 0.22f), 32);
    flush(painter);
    disc(x, y, r, core, 32);
    flush(painter);
}

float Sky::ridge(const Layer& layer, std::vector<Vec2>& out) const {
    const float s = scale(layer.distance);
    const float step = std::max(6.0f, viewport_.width / 220);
    out.clear();
    for (float x = viewport_.x - step; x < viewport_.x + viewport_.width + step; x += step)
        out.push_back({x, horizonY_ + (layer.foot + layer.skyline(eye_.x + (x - aheadX_) / s) - eye_.y) * s});
    float floor = viewport_.y + viewport_.height;
    for (Vec2 p : out) floor = std::min(floor, p.y);
    return std::max(floor, viewport_.y);
}

void Sky::silhouettes(Painter& painter, const Layer& layer, const std::vector<Vec2>& ridge, float floor,
                      float covered, Color colour) {
    const float s = scale(layer.distance);
    auto screenX = [&](float worldX) { return aheadX_ + (worldX - eye_.x) * s; };
    auto screenY = [&](float worldY) { return horizonY_ + (worldY - eye_.y) * s; };
    auto worldX = [&](float x) { return eye_.x + (x - aheadX_) / s; };
    // The skyline in triangles down to its lowest point, and below that one solid fill (down to
    // what a nearer range covers), which the software renderer does several times faster.
    if (floor > covered) painter.fill({viewport_.x, covered, viewport_.width, floor - covered}, colour);
    for (std::size_t i = 0; i + 1 < ridge.size(); ++i) {
        Vec2 p0 = ridge[i], p1 = ridge[i + 1];
        if (std::max(p0.y, p1.y) <= floor) continue;
        // One pixel into the fill, so that no seam of the sky shows between them.
        Vertex2D a{{p0.x, floor - 1}, colour, {}}, b{{p1.x, floor - 1}, colour, {}};
        Vertex2D c{p1, colour, {}}, d{p0, colour, {}};
        triangles_.insert(triangles_.end(), {a, b, c, a, c, d});
    }
    if (layer.trees) {
        // Firs on the crest, each a stack of two triangles, in cells fixed to the world.
        int first = static_cast<int>(std::floor(worldX(viewport_.x) / kTreeCell)) - 1;
        int last = static_cast<int>(std::ceil(worldX(viewport_.x + viewport_.width) / kTreeCell)) + 1;
        for (int cell = first; cell <= last; ++cell) {
            if (hash01(cell, 101) > 0.55f) continue;
            float wx = (static_cast<float>(cell) + 0.15f + 0.7f * hash01(cell, 103)) * kTreeCell;
            float height = 3 + 3.5f * hash01(cell, 107);
            float footY = screenY(layer.foot + layer.skyline(wx) - 0.4f), cx = screenX(wx);
            float half = 0.22f * height * s, tall = height * s;
            for (float tier : {0.0f, 0.4f}) {
                float baseY = footY + tier * tall, tipY = footY + (tier + 0.6f) * tall;
                float spread = half * (1 - 0.35f * tier / 0.4f);
                triangles_.push_back({{cx - spread, baseY}, colour, {}});
                triangles_.push_back({{cx + spread, baseY}, colour, {}});
                triangles_.push_back({{cx, tipY}, colour, {}});
            }
        }
    }
    flush(painter);
}

void Sky::disc(float x, float y, float radius, Color colour, int segments) {
    halo(x, y, radius, radius, colour, segments);
}

void Sky::halo(float x, float y, float flat, float reach, Color colour, int segments) {
    const Color clear = withAlpha(colour, 0);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        const Vec2 in0{x + flat * d0.x, y + flat * d0.y}, in1{x + flat * d1.x, y + flat * d1.y};
        triangles_.insert(triangles_.end(), {{{x, y}, colour, {}}, {in0, colour, {}}, {in1, colour, {}}});
        if (reach <= flat) continue;
        const Vec2 out0{x + reach * d0.x, y + reach * d0.y}, out1{x + reach * d1.x, y + reach * d1.y};
        triangles_.insert(triangles_.end(), {{in0, colour, {}},
                                             {out0, clear, {}},
                                             {out1, clear, {}},
                                             {in0, colour, {}},
                                             {out1, clear, {}},
                                             {in1, colour, {}}});
    }
}

void Sky::flush(Painter& painter) {
    painter.drawTriangles(triangles_, nullptr);
    triangles_.clear();
}

}  // namespace engine
