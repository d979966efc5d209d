#include "engine/render/meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh_builder.h"

namespace engine {

std::shared_ptr<Mesh> makeBox(Vec3 size, std::string name) {
    MeshBuilder b(std::move(name));
    b.box({}, size);
    return b.done();
}

std::shared_ptr<Mesh> makeCylinder(float radius, float height, int segments, std::string name) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    MeshBuilder b(std::move(name));
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)};
        Vec3 p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
        // Half the height, added and subtracted, so the cylinder is centred on the origin: a
        // height of 2 runs from y = -1 to 1.
        Vec3 up{0, h, 0};
        b.quad(p0 - up, p0 + up, p1 + up, p1 - up);
        b.triangle(up, p1 + up, p0 + up);
        b.triangle(-up, p0 - up, p1 - up);
    }
    return b.done();
}

std::shared_ptr<Mesh> makeWheel(float radius, float width, int segments, std::string name, Color rim) {
    segments = std::max(segments, 8);
    const float h = width * 0.5f;
    const float tyreInside = radius * 0.74f;
    MeshBuilder b(std::move(name));
    // Rubber: the tyre, its knobs, and two marks on the sidewall that show the wheel turning.
    b.color({0.16f, 0.16f, 0.17f, 1});
    b.ring({}, tyreInside, radius * 0.94f, -h, h, segments);
    b.color({0.1f, 0.1f, 0.11f, 1});
    const int knobs = segments;
    for (int k = 0; k < knobs; ++k) {
        const float a = 2 * kPi * (static_cast<float>(k) + 0.5f) / static_cast<float>(knobs);
        const Vec3 at{radius * 0.95f * std::cos(a), radius * 0.95f * std::sin(a), 0};
        const Quat turn = Quat::euler(0, 0, a * 57.29578f);
        // The knob's tread, its two sides and its leading and trailing faces; its foot is inside
        // the tyre and never seen.
        const Vec3 along = turn * Vec3{0, radius * 0.08f, 0}, up = turn * Vec3{radius * 0.05f, 0, 0};
        const Vec3 front{0, 0, -h * 0.9f}, back{0, 0, h * 0.9f};
        const Vec3 lo0 = at - up - along, lo1 = at - up + along, hi0 = at + up - along, hi1 = at + up + along;
        b.quad(hi0 + front, hi1 + front, hi1 + back, hi0 + back);
        b.quad(lo0 + front, lo1 + front, hi1 + front, hi0 + front);
        b.quad(lo0 + back, hi0 + back, hi1 + back, lo1 + back);
        b.quad(lo0 + front, hi0 + front, hi0 + back, lo0 + back);
        b.quad(lo1 + front, lo1 + back, hi1 + back, hi1 + front);
    }
    // Each mark is a short arc, wide enough to catch the eye as it goes round, on both sidewalls
    // (a bike riding toward -x shows its far side).
    // They cover most of the sidewall's depth, so they still show on a wheel a few pixels across.
    b.color({0.95f, 0.95f, 0.9f, 1});
    for (float side : {-1.0f, 1.0f})
        for (int m = 0; m < 2; ++m)
            for (int piece = 0; piece < 4; ++piece) {
                const float a = kPi * static_cast<float>(m) + 0.2f * (static_cast<float>(piece) - 1.5f);
                const Vec3 at{radius * 0.845f * std::cos(a), radius * 0.845f * std::sin(a),
                              side * (h + 0.004f)};
                b.box(at, {radius * 0.15f, radius * 0.18f, 0.006f}, Quat::euler(0, 0, a * 57.29578f));
            }
    // Metal: the rim, the spokes laced from both sides of the hub, the hub and, on the near side,
    // the brake disc.
    b.color(rim);
    b.ring({}, radius * 0.66f, tyreInside, -h * 0.55f, h * 0.55f, segments);
    b.color({0.82f, 0.83f, 0.85f, 1});
    const int spokes = 12;
    for (int k = 0; k < spokes; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(spokes);
        const float side = k % 2 ? h * 0.45f : -h * 0.45f;
        const float twist = a + (k % 2 ? 0.35f : -0.35f);
        const Vec3 hub{radius * 0.12f * std::cos(twist), radius * 0.12f * std::sin(twist), side};
        const Vec3 rim{radius * 0.67f * std::cos(a), radius * 0.67f * std::sin(a), side * 0.3f};
        b.rod(hub, rim, radius * 0.018f, radius * 0.018f, 3);
    }
    b.color({0.7f, 0.7f, 0.72f, 1});
    b.ring({}, 0, radius * 0.15f, -h * 0.7f, h * 0.7f, 8);
    b.color({0.55f, 0.56f, 0.6f, 1});
    b.ring({}, radius * 0.16f, radius * 0.4f, -h * 0.62f, -h * 0.5f, 10);
    return b.done();
}

namespace {
/// The four upright sides of a box of half-size `h` about the origin, from height y0 up to y1.
void uprightSides(MeshBuilder& b, Vec3 h, float y0, float y1) {
    b.quad({-h.x, y0, -h.z}, {-h.x, y1, -h.z}, {h.x, y1, -h.z}, {h.x, y0, -h.z});
    b.quad({-h.x, y0, h.z}, {h.x, y0, h.z}, {h.x, y1, h.z}, {-h.x, y1, h.z});
    b.quad({-h.x, y0, -h.z}, {-h.x, y0, h.z}, {-h.x, y1, h.z}, {-h.x, y1, -h.z});
    b.quad({h.x, y0, -h.z}, {h.x, y1, -h.z}, {h.x, y1, h.z}, {h.x, y0, h.z});
}
}  // namespace

std::shared_ptr<Mesh> makeWater(Vec3 size, Color water, std::string name) {
    const Vec3 h = size * 0.5f;
    const auto toward = [&](Color to, float t, float alpha) {
        const Color c = Color::lerp(water, to, t);
        return Color{c.r, c.g, c.b, alpha};
    };
    MeshBuilder b(std::move(name));
    // The surface catches the sky's light. It is cut into strips from front to back: drawn far to
    // near, a strip in front of what lies under it then goes over it, as one face would not.
    b.color(toward({1, 1, 1, 1}, 0.3f, 0.85f));
    constexpr int kStrips = 6;
    for (int k = 0; k < kStrips; ++k) {
        const float z0 = -h.z + size.z * static_cast<float>(k) / kStrips;
        const float z1 = -h.z + size.z * static_cast<float>(k + 1) / kStrips;
        b.quad({-h.x, h.y, z0}, {-h.x, h.y, z1}, {h.x, h.y, z1}, {h.x, h.y, z0});
    }
    // The sides, one band at a time from the surface down, each within about a step of an 8-bit
    // channel of the next: coarser bands showed as stripes up close.
    const float line = std::min(0.08f, 0.1f * size.y);
    b.color(toward({1, 1, 1, 1}, 1, 0.95f));
    uprightSides(b, h, h.y - line, h.y);
    constexpr int kBands = 64;
    const Color deep{0.02f, 0.05f, 0.12f, 1};
    const float below = size.y - line;
    for (int k = 0; k < kBands; ++k) {
        const float t = (static_cast<float>(k) + 0.5f) / kBands;
        b.color(toward(deep, 0.55f * t, 0.65f + 0.3f * t));
        uprightSides(b, h, h.y - line - below * static_cast<float>(k + 1) / kBands,
                     h.y - line - below * static_cast<float>(k) / kBands);
    }
    b.color(toward(deep, 0.6f, 0.95f));
    b.quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});
    return b.done();
}

std::shared_ptr<Mesh> makeGlow(Vec3 size, std::string name) {
    const Vec3 h = size * 0.5f;
    MeshBuilder b(std::move(name));
    constexpr int kBands = 32;
    for (int k = 0; k < kBands; ++k) {
        const float y0 = -h.y + size.y * static_cast<float>(k) / kBands;
        const float y1 = -h.y + size.y * static_cast<float>(k + 1) / kBands;
        const float fade = 1 - (static_cast<float>(k) + 0.5f) / kBands;
        b.color({1, 1, 1, fade * fade});
        uprightSides(b, h, y0, y1);
    }
    return b.done();
}

std::shared_ptr<Mesh> makeChecker(Vec3 size, int rows, Color dark, std::string name) {
    const Vec3 h = size * 0.5f;
    rows = std::max(rows, 1);
    const float square = size.y / static_cast<float>(rows);
    const int columns = std::max(1, static_cast<int>(std::lround(size.z / square)));
    MeshBuilder b(std::move(name));
    const Color white{1, 1, 1, 1};
    b.color(white);
    b.quad({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});
    b.quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});
    b.quad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z});
    b.quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const float y0 = -h.y + size.y * static_cast<float>(row) / static_cast<float>(rows);
            const float y1 = -h.y + size.y * static_cast<float>(row + 1) / static_cast<float>(rows);
            const float z0 = -h.z + size.z * static_cast<float>(column) / static_cast<float>(columns);
            const float z1 = -h.z + size.z * static_cast<float>(column + 1) / static_cast<float>(columns);
            // Seen from either side, the squares at the same place take the same colour.
            b.color((row + column) % 2 ? white : dark);
            b.quad({h.x, y0, z0}, {h.x, y1, z0}, {h.x, y1, z1}, {h.x, y0, z1});
            b.quad({-h.x, y0, z0}, {-h.x, y0, z1}, {-h.x, y1, z1}, {-h.x, y1, z0});
        }
    return b.done();
}

std::shared_ptr<Mesh> makeExtrusion(const std::vector<Vec2>& outline, float depth, std::string name) {
    if (outline.size() < 3) {
        log::error("Mesh " + name + ": an extruded outline needs at least 3 points");
        return std::make_shared<Mesh>(std::move(name));
    }
    MeshBuilder b(std::move(name));
    b.slab(outline, -depth * 0.5f, depth * 0.5f);
    return b.done();
}

}  // namespace engine
