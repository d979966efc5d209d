// make_icon: draws the game's desktop icon (a bike on a hill crest, side-on) and writes it as a PNG.
// Usage: make_icon FILE [SIZE]

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b;
};

/// Distance from p to the segment a-b, all in icon units (0..1, y down).
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

class Canvas {
public:
    explicit Canvas(int size) : size_(size), rgba_(static_cast<std::size_t>(size) * size * 4, 0) {}

    /// Paints every pixel whose signed distance (icon units, negative inside) says it is covered,
    /// with one pixel of soft edge.
    template <class Shape>
    void fill(Colour c, Shape distance, float alpha = 1) {
        const float pixel = 1.0f / static_cast<float>(size_);
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) * pixel,
                            v = (static_cast<float>(y) + 0.5f) * pixel;
                const float cover = alpha * std::clamp(0.5f - distance(u, v) / pixel, 0.0f, 1.0f);
                if (cover <= 0) continue;
                unsigned char* p = &rgba_[(static_cast<std::size_t>(y) * size_ + x) * 4];
                const float a = p[3] / 255.0f;
                const float outA = cover + a * (1 - cover);
                auto mix = [&](unsigned char old, float value) {
                    return static_cast<unsigned char>(
                        std::lround((value * 255 * cover + old * a * (1 - cover)) / outA));
                };
                p[0] = mix(p[0], c.r);
                p[1] = mix(p[1], c.g);
                p[2] = mix(p[2], c.b);
                p[3] = static_cast<unsigned char>(std::lround(outA * 255));
            }
    }
    bool save(const std::string& file) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba_.data(), size_, size_, 32, size_ * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        const bool saved = surface && IMG_SavePNG(surface, file.c_str()) == 0;
        if (surface) SDL_FreeSurface(surface);
        return saved;
    }

private:
    int size_;
    std::vector<unsigned char> rgba_;
};

void drawIcon(Canvas& c) {
    // A rounded tile of evening sky.
    c.fill({0.16f, 0.27f, 0.52f}, [](float u, float v) {
        const float qx = std::abs(u - 0.5f) - 0.38f, qy = std::abs(v - 0.5f) - 0.38f;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 0.1f;
    });
    // The hill: a disc whose crest the bike rides over, clipped to the tile.
    c.fill({0.35f, 0.62f, 0.27f}, [](float u, float v) {
        const float qx = std::abs(u - 0.5f) - 0.38f, qy = std::abs(v - 0.5f) - 0.38f;
        const float tile =
            std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 0.1f;
        return std::max(std::hypot(u - 0.5f, v - 1.55f) - 0.84f, tile);
    });
    const Colour tyre{0.1f, 0.1f, 0.12f}, rim{0.85f, 0.86f, 0.9f}, frame{0.93f, 0.3f, 0.15f};
    // Wheels, the front one lifted: a wheelie on the crest.
    struct Wheel {
        float x, y;
    };
    const Wheel rear{0.33f, 0.64f}, front{0.68f, 0.55f};
    for (const Wheel& w : {rear, front}) {
        c.fill(tyre,
               [w](float u, float v) { return std::abs(std::hypot(u - w.x, v - w.y) - 0.105f) - 0.03f; });
        c.fill(rim, [w](float u, float v) { return std::hypot(u - w.x, v - w.y) - 0.025f; });
    }
    // Frame, fork and handlebar as thick strokes.
    auto stroke = [&](Colour col, float ax, float ay, float bx, float by, float width) {
        c.fill(col, [=](float u, float v) { return segmentDistance(u, v, ax, ay, bx, by) - width; });
    };
    // The engine block under the tank, and the tank and seat on top.
    c.fill({0.3f, 0.31f, 0.35f}, [](float u, float v) {
        const float qx = std::abs(u - 0.49f) - 0.055f, qy = std::abs(v - 0.55f) - 0.04f;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 0.02f;
    });
    stroke(frame, 0.42f, 0.47f, 0.58f, 0.42f, 0.04f);
    stroke(frame, rear.x, rear.y, 0.5f, 0.5f, 0.028f);
    stroke(frame, 0.5f, 0.5f, 0.62f, 0.4f, 0.028f);
    stroke(frame, rear.x, rear.y, 0.42f, 0.45f, 0.022f);
    stroke(rim, 0.62f, 0.4f, front.x, front.y, 0.018f);
    stroke(tyre, 0.58f, 0.36f, 0.66f, 0.35f, 0.016f);
    // The rider: body leaning forward, helmet.
    const Colour suit{0.97f, 0.8f, 0.2f};
    stroke(suit, 0.44f, 0.44f, 0.52f, 0.3f, 0.035f);
    stroke(suit, 0.52f, 0.32f, 0.6f, 0.36f, 0.02f);
    c.fill({0.95f, 0.95f, 0.97f}, [](float u, float v) { return std::hypot(u - 0.55f, v - 0.24f) - 0.05f; });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icon FILE [SIZE]\n");
        return 2;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: SIZE is 16 to 1024 pixels\n");
        return 2;
    }
    Canvas canvas(size);
    drawIcon(canvas);
    if (!canvas.save(argv[1])) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    return 0;
}
