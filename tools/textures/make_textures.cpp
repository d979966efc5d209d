// make_textures: paints the pictures the track is drawn with, from noise, and writes them as PNGs
// into a folder (the game loads content/textures). For each theme: "terrain_THEME_face" (the
// ground seen side-on: its top edge, then the layers below, darkening with depth) and
// "terrain_THEME_top" (the ground's upper surface from the front lip back, the riding line along
// its middle); for bridge decks "terrain_planks_face" and "terrain_planks_top". Every picture
// repeats across its width without a seam. The light is painted in: the game draws them as they are.
// Usage: make_textures DIR

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "terrain_pictures.h"
#include "tile_noise.h"

namespace {

using textures::fractal;
using textures::hash01;
using textures::noise;

using textures::kDeckDepth;
using textures::kFaceDepth;
using textures::kTile;
using textures::kTopDepth;
constexpr int kWidth = 512;  // pixels across every picture

struct Colour {
    float r, g, b;
};

Colour lerp(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour scaled(Colour c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// Cells of noise across a tile for a feature of about `metres`.
int cells(float metres) {
    return std::max(1, static_cast<int>(std::lround(kTile / metres)));
}
/// Noise at (x, y) metres with features about `metres` wide, wrapping across the tile.
float field(float x, float y, float metres, int octaves, std::uint32_t seed) {
    const int n = cells(metres);
    const float k = static_cast<float>(n) / kTile;
    return fractal(x * k, y * k, n, octaves, seed);
}

/// What lines the top of a face: a grass lip with blades hanging down, sand, ice with icicles, or
/// a kerb of stone blocks.
enum class Lip { Grass, Sand, Ice, Kerb };

struct Theme {
    std::string name;
    Lip lip;
    Colour lipLight, lipDark;
    float lipDepth;              // metres
    std::vector<Colour> layers;  // the strata, top down, repeating
    float layerHeight;           // metres
    float wobble;                // how far the layers' bounds wander, metres
    Colour stone;                // pebbles and boulders
    float stones;                // 0..1: how many
    float cracks;                // 0..1: how many joints split the layers into blocks
    Colour deep;                 // what the face darkens to far down
    Colour topFront, topBack;    // the upper surface
    Colour path;                 // the worn riding line
    enum class Top { Grass, Sand, Snow, Asphalt } top;
};

const std::vector<Theme>& themes() {
    static const std::vector<Theme> all = {
        {"meadow",
         Lip::Grass,
         {0.46f, 0.72f, 0.26f},
         {0.2f, 0.42f, 0.12f},
         0.32f,
         {{0.47f, 0.33f, 0.2f}, {0.4f, 0.28f, 0.17f}, {0.52f, 0.37f, 0.22f}, {0.36f, 0.25f, 0.16f}},
         0.9f,
         0.35f,
         {0.62f, 0.56f, 0.48f},
         0.5f,
         0.0f,
         {0.13f, 0.09f, 0.06f},
         {0.5f, 0.74f, 0.3f},
         {0.36f, 0.6f, 0.22f},
         {0.52f, 0.44f, 0.28f},
         Theme::Top::Grass},
        {"desert",
         Lip::Sand,
         {0.98f, 0.87f, 0.62f},
         {0.82f, 0.66f, 0.42f},
         0.22f,
         {{0.86f, 0.62f, 0.38f}, {0.8f, 0.52f, 0.3f}, {0.9f, 0.7f, 0.46f}, {0.74f, 0.46f, 0.27f}},
         0.55f,
         0.12f,
         {0.7f, 0.5f, 0.34f},
         0.15f,
         0.1f,
         {0.36f, 0.2f, 0.12f},
         {0.97f, 0.86f, 0.62f},
         {0.9f, 0.76f, 0.52f},
         {0.8f, 0.64f, 0.42f},
         Theme::Top::Sand},
        {"snow",
         Lip::Ice,
         {0.96f, 0.99f, 1.0f},
         {0.7f, 0.85f, 0.95f},
         0.3f,
         {{0.86f, 0.9f, 0.96f}, {0.78f, 0.84f, 0.93f}, {0.66f, 0.72f, 0.82f}, {0.58f, 0.63f, 0.72f}},
         0.8f,
         0.3f,
         {0.48f, 0.5f, 0.56f},
         0.35f,
         0.1f,
         {0.2f, 0.24f, 0.34f},
         {0.97f, 0.98f, 1.0f},
         {0.84f, 0.89f, 0.96f},
         {0.62f, 0.7f, 0.82f},
         Theme::Top::Snow},
        {"dusk",
         Lip::Grass,
         {0.78f, 0.66f, 0.32f},
         {0.45f, 0.36f, 0.18f},
         0.26f,
         {{0.44f, 0.34f, 0.36f}, {0.38f, 0.29f, 0.32f}, {0.5f, 0.4f, 0.4f}, {0.34f, 0.26f, 0.3f}},
         1.2f,
         0.5f,
         {0.56f, 0.48f, 0.46f},
         0.3f,
         0.7f,
         {0.1f, 0.07f, 0.09f},
         {0.74f, 0.62f, 0.34f},
         {0.58f, 0.48f, 0.28f},
         {0.56f, 0.44f, 0.36f},
         Theme::Top::Grass},
        {"night",
         Lip::Kerb,
         {0.78f, 0.8f, 0.84f},
         {0.42f, 0.44f, 0.5f},
         0.34f,
         {{0.24f, 0.25f, 0.3f}, {0.2f, 0.21f, 0.26f}, {0.27f, 0.28f, 0.33f}, {0.18f, 0.19f, 0.24f}},
         0.7f,
         0.05f,
         {0.4f, 0.41f, 0.46f},
         0.25f,
         0.2f,
         {0.05f, 0.05f, 0.08f},
         {0.3f, 0.31f, 0.36f},
         {0.22f, 0.23f, 0.28f},
         {0.95f, 0.85f, 0.35f},
         Theme::Top::Asphalt},
    };
    return all;
}

/// An RGB picture, rows from the top; each pixel's colour comes from a painter given the pixel
/// centre in metres.
class Picture {
public:
    Picture(int width, int height)
        : width_(width), height_(height), rgb_(static_cast<std::size_t>(width) * height * 3) {}

    /// `paint(x, y)`: x across the picture, y down from its top edge, both in metres.
    void paint(float metresWide, float metresHigh, const std::function<Colour(float, float)>& paint) {
        for (int row = 0; row < height_; ++row)
            for (int col = 0; col < width_; ++col) {
                const float x = (static_cast<float>(col) + 0.5f) * metresWide / static_cast<float>(width_);
                const float y = (static_cast<float>(row) + 0.5f) * metresHigh / static_cast<float>(height_);
                const Colour c = paint(x, y);
                unsigned char* p = &rgb_[(static_cast<std::size_t>(row) * width_ + col) * 3];
                p[0] = toByte(c.r);
                p[1] = toByte(c.g);
                p[2] = toByte(c.b);
            }
    }
    bool save(const std::string& file) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgb_.data(), width_, height_, 24,
                                                                  width_ * 3, SDL_PIXELFORMAT_RGB24);
        const bool saved = surface && IMG_SavePNG(surface, file.c_str()) == 0;
        if (surface) SDL_FreeSurface(surface);
        return saved;
    }

private:
    static unsigned char toByte(float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
    int width_, height_;
    std::vector<unsigned char> rgb_;
};

/// How far the lip reaches down at x (metres below the riding surface).
float lipReach(const Theme& t, float x) {
    switch (t.lip) {
        case Lip::Grass: {
            // Blades every few centimetres, some long.
            const float blade = field(x, 0, 0.025f, 1, 7);
            return t.lipDepth * (0.55f + 0.35f * field(x, 0, 0.6f, 2, 3)) + 0.16f * blade * blade * blade;
        }
        case Lip::Sand:
            return t.lipDepth * (0.6f + 0.8f * field(x, 0, 1.5f, 3, 5));
        case Lip::Ice: {
            // Icicles: in some 0.3 m cells a drip tapering to a point.
            const int n = cells(0.3f);
            const float cellX = x / kTile * static_cast<float>(n);
            const int cell = static_cast<int>(std::floor(cellX));
            const float f = cellX - static_cast<float>(cell);
            const int wrapped = textures::wrap(cell, n);
            float drip = 0;
            if (hash01(wrapped, 0, 11) < 0.55f) {
                const float length = 0.15f + 0.55f * hash01(wrapped, 1, 11);
                drip = length * std::max(0.0f, 1 - std::fabs(f - 0.5f) * 2.6f);
            }
            return t.lipDepth * (0.7f + 0.3f * field(x, 0, 1, 2, 13)) + drip;
        }
        case Lip::Kerb:
            return t.lipDepth;
    }
    return t.lipDepth;
}

Colour lipColour(const Theme& t, float x, float d, float reach) {
    const float grain = field(x, d, 0.05f, 2, 17);
    Colour c = lerp(t.lipLight, t.lipDark, smooth(0, reach, d) * 0.8f + 0.2f * grain);
    if (t.lip == Lip::Grass) c = scaled(c, 0.8f + 0.35f * field(x * 3, d * 0.3f, 0.08f, 1, 19));
    if (t.lip == Lip::Kerb) {
        // Kerb stones a metre long with dark joints, a bright arris on top.
        const float joint = std::fmod(x, 1.0f);
        if (joint < 0.03f) c = scaled(t.lipDark, 0.6f);
        c = scaled(c, 0.9f + 0.15f * grain);
    }
    if (d < 0.035f) c = lerp(c, {1, 1, 1}, t.lip == Lip::Sand ? 0.25f : 0.35f);  // the edge catches the light
    return c;
}

Colour faceColour(const Theme& t, float x, float d) {
    const float reach = lipReach(t, x);
    if (d < reach) return lipColour(t, x, d, reach);

    // Strata whose bounds wander; a thin dark seam between two.
    const float wander = t.wobble * (field(x, d * 0.3f, 2.5f, 3, 23) - 0.5f) * 2;
    const float s = (d + wander) / t.layerHeight;
    const float band = std::floor(s);
    const int index = static_cast<int>(band);
    const std::size_t n = t.layers.size();
    Colour c = t.layers[static_cast<std::size_t>(((index % static_cast<int>(n)) + static_cast<int>(n))) % n];
    c = scaled(c, 0.94f + 0.12f * hash01(index, 0, 29));
    const float withinBand = s - band;
    if (withinBand < 0.06f) c = scaled(c, 0.82f);
    // Grain, coarse and fine.
    c = scaled(c, 0.86f + 0.22f * field(x, d, 0.35f, 3, 31) +
                      0.1f * (hash01(static_cast<int>(x * 90), static_cast<int>(d * 90), 37) - 0.5f));

    // Stones: in cells of 0.6 m, at most one, lit from above.
    {
        const int nx = cells(0.6f);
        const float cx = x / kTile * static_cast<float>(nx), cy = d / 0.6f;
        const int ix = static_cast<int>(std::floor(cx)), iy = static_cast<int>(std::floor(cy));
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
                const int gx = textures::wrap(ix + ox, nx), gy = iy + oy;
                if (hash01(gx, gy, 41) > t.stones) continue;
                const float px = static_cast<float>(ix + ox) + 0.2f + 0.6f * hash01(gx, gy, 43);
                const float py = static_cast<float>(gy) + 0.2f + 0.6f * hash01(gx, gy, 47);
                const float rx = (0.1f + 0.25f * hash01(gx, gy, 53)),
                            ry = rx * (0.55f + 0.3f * hash01(gx, gy, 59));
                const float dx = (cx - px) / rx, dy = (cy - py) / ry;
                const float r2 = dx * dx + dy * dy;
                if (r2 < 1) {
                    Colour stone = scaled(t.stone, 0.85f + 0.3f * hash01(gx, gy, 61));
                    c = scaled(stone, 1.05f - 0.35f * std::clamp(dy * 0.5f + 0.5f, 0.0f, 1.0f) - 0.1f * r2);
                } else if (r2 < 1.35f && dy > 0) {
                    c = scaled(c, 0.8f);  // its shadow below
                }
            }
    }
    // Joints: each layer split into blocks at places of its own, a dark gap lit on one side.
    if (t.cracks > 0) {
        const int blocks = cells(1.5f);
        for (int j = 0; j < blocks; ++j) {
            if (hash01(j, index, 67) > t.cracks) continue;
            const float at =
                (static_cast<float>(j) + hash01(j, index, 71)) * kTile / static_cast<float>(blocks);
            float gap = std::fabs(x - at);
            gap = std::min(gap, kTile - gap);
            if (gap < 0.018f)
                c = scaled(c, 0.5f);
            else if (gap < 0.04f && x > at)
                c = scaled(c, 1.1f);
        }
    }
    // A soft shadow under the lip, then darker and darker towards the deep colour.
    c = scaled(c, 1 - 0.45f * std::exp(-(d - reach) / 0.12f));
    const float fade = smooth(reach, kFaceDepth * 0.92f, d);
    c = lerp(c, t.deep, std::pow(fade, 0.7f));
    // The last rows are the deep colour exactly, since the face below the picture is drawn with them.
    return d > kFaceDepth * 0.96f ? t.deep : c;
}

/// The upper surface at x along and z back from the front lip.
Colour topColour(const Theme& t, float x, float z) {
    Colour c = lerp(t.topFront, t.topBack, smooth(0, kTopDepth, z));
    const float middle = kTopDepth / 2;
    const float streak = field(x, z * 6, 0.25f, 3, 71);
    switch (t.top) {
        case Theme::Top::Grass:
            c = scaled(c, 0.82f + 0.3f * streak);
            if (hash01(static_cast<int>(x * 60), static_cast<int>(z * 25), 73) > 0.93f) c = scaled(c, 1.18f);
            break;
        case Theme::Top::Sand: {
            // Wind ripples across the ride.
            const float ripple = std::sin((x * 2 * 3.14159265f / kTile) * 24 + 4 * field(x, z, 1.5f, 2, 79));
            c = scaled(c, 0.95f + 0.05f * ripple + 0.08f * streak);
            break;
        }
        case Theme::Top::Snow:
            c = scaled(c, 0.96f + 0.06f * streak);
            if (hash01(static_cast<int>(x * 80), static_cast<int>(z * 30), 83) > 0.985f) c = {1, 1, 1};
            break;
        case Theme::Top::Asphalt:
            c = scaled(c, 0.85f + 0.25f * hash01(static_cast<int>(x * 70), static_cast<int>(z * 30), 89) +
                              0.1f * streak);
            break;
    }
    // The riding line: worn ground, or painted dashes on the road.
    const float off = std::fabs(z - middle);
    if (t.top == Theme::Top::Asphalt) {
        if (off < 0.12f && std::fmod(x, 2.0f) < 1.1f) c = scaled(t.path, 0.92f + 0.1f * streak);
    } else {
        const float worn = 1 - smooth(0.25f, 0.6f, off);
        c = lerp(c, scaled(t.path, 0.9f + 0.2f * streak), worn * 0.85f);
        if (off < 0.06f) c = scaled(c, 0.85f);  // the tyre's groove
    }
    if (z < 0.12f) c = lerp(c, {1, 1, 1}, 0.3f);  // the front lip catches the light
    return c;
}

Colour planksFace(float x, float d) {
    // One beam along the deck: wood grain along x, bolts every metre and a half.
    const Colour wood{0.55f, 0.37f, 0.2f};
    Colour c = scaled(wood, 0.8f + 0.3f * field(x * 0.25f, d * 8, 0.3f, 3, 97));
    if (d < 0.03f) c = scaled(c, 1.25f);
    if (d > kDeckDepth - 0.05f) c = scaled(c, 0.65f);
    const float bolt = std::fmod(x, 1.5f) - 0.75f, mid = d - kDeckDepth / 2;
    if (bolt * bolt + mid * mid < 0.0016f) c = {0.3f, 0.3f, 0.32f};
    return c;
}

Colour planksTop(float x, float z) {
    // Boards across the ride, each its own shade, with dark gaps.
    const int n = cells(0.3f);
    const float bx = x / kTile * static_cast<float>(n);
    const int board = textures::wrap(static_cast<int>(std::floor(bx)), n);
    const float within = bx - std::floor(bx);
    const Colour wood{0.62f, 0.43f, 0.24f};
    Colour c = scaled(wood, 0.8f + 0.3f * hash01(board, 0, 101));
    c = scaled(c, 0.85f + 0.25f * noise(within * 2, z * 3, 0, 103U + static_cast<std::uint32_t>(board)));
    if (within < 0.08f) c = scaled(c, 0.45f);
    if (z < 0.1f) c = scaled(c, 1.2f);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    int failed = 0;
    auto write = [&](Picture& picture, const std::string& name) {
        if (!picture.save(dir + "/" + name + ".png")) {
            std::fprintf(stderr, "make_textures: cannot write %s/%s.png: %s\n", dir.c_str(), name.c_str(),
                         IMG_GetError());
            ++failed;
        }
    };
    const int faceRows = static_cast<int>(std::lround(kWidth * kFaceDepth / kTile));
    const int topRows = 128;
    for (const Theme& t : themes()) {
        Picture face(kWidth, faceRows);
        face.paint(kTile, kFaceDepth, [&](float x, float d) { return faceColour(t, x, d); });
        write(face, textures::facePicture(t.name));
        // Rows from the top are the back of the surface.
        Picture top(kWidth, topRows);
        top.paint(kTile, kTopDepth, [&](float x, float back) { return topColour(t, x, kTopDepth - back); });
        write(top, textures::topPicture(t.name));
    }
    Picture deck(kWidth, 48);
    deck.paint(kTile, kDeckDepth, planksFace);
    write(deck, textures::facePicture("planks"));
    Picture boards(kWidth, topRows);
    boards.paint(kTile, kTopDepth, [](float x, float back) { return planksTop(x, kTopDepth - back); });
    write(boards, textures::topPicture("planks"));
    return failed ? 1 : 0;
}
