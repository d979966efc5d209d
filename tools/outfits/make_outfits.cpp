// make_outfits: paints the rider's outfit pictures (helmet_NN, jacket_NN, pant_NN, ten of each)
// as PNGs into a folder, laid out as the rider's meshes wear them (game/bike/outfit_layout.h).
// Usage: make_outfits FOLDER

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/bike/outfit_layout.h"

namespace {

namespace layout = game::outfit;

struct Colour {
    float r, g, b;
    Colour mix(Colour o, float t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
    Colour shade(float s) const { return {r * s, g * s, b * s}; }
};

Colour hex(unsigned v) {
    return {static_cast<float>((v >> 16) & 255) / 255, static_cast<float>((v >> 8) & 255) / 255,
            static_cast<float>(v & 255) / 255};
}

const Colour kWhite{0.95f, 0.95f, 0.95f};

/// A picture painted area by area in the area's own unit coordinates (u right, v down, 0 to 1).
class Picture {
public:
    Picture() : rgba_(static_cast<std::size_t>(layout::kWidth) * layout::kHeight * 4, 255) {}

    /// Paints every pixel of `area` for which `paint(u, v)` gives a colour.
    void fill(layout::Area area, const std::function<bool(float u, float v, Colour& out)>& paint) {
        const int x0 = static_cast<int>(std::lround(area.x * layout::kWidth));
        const int y0 = static_cast<int>(std::lround(area.y * layout::kHeight));
        const int w = static_cast<int>(std::lround(area.width * layout::kWidth));
        const int h = static_cast<int>(std::lround(area.height * layout::kHeight));
        for (int y = y0; y < y0 + h && y < layout::kHeight; ++y)
            for (int x = x0; x < x0 + w && x < layout::kWidth; ++x) {
                Colour c{};
                const float u = (static_cast<float>(x - x0) + 0.5f) / static_cast<float>(w);
                const float v = (static_cast<float>(y - y0) + 0.5f) / static_cast<float>(h);
                if (!paint(u, v, c)) continue;
                unsigned char* p = &rgba_[(static_cast<std::size_t>(y) * layout::kWidth + x) * 4];
                p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
                p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
                p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            }
    }
    bool save(const std::string& file) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            rgba_.data(), layout::kWidth, layout::kHeight, 32, layout::kWidth * 4, SDL_PIXELFORMAT_RGBA32);
        const bool saved = surface && IMG_SavePNG(surface, file.c_str()) == 0;
        if (surface) SDL_FreeSurface(surface);
        return saved;
    }

private:
    std::vector<unsigned char> rgba_;  // starts white: the plain strip and any gap stay white
};

/// One outfit: a main colour, a second one for its trim, and which pattern it wears.
struct Scheme {
    Colour main, trim;
    int pattern;
};

// The ten helmets and jackets share their colours, as the garage lists them.
const std::array<Scheme, 10> kTops{{{hex(0xD9261F), hex(0xF0F0F0), 0},
                                    {hex(0x1F54D9), hex(0xF2BF1A), 1},
                                    {hex(0x26A640), hex(0xF0F0F0), 2},
                                    {hex(0xF2BF1A), hex(0x26262E), 0},
                                    {hex(0x8C26BF), hex(0xF0F0F0), 1},
                                    {hex(0xF2731A), hex(0x26262E), 2},
                                    {hex(0x1AB3BF), hex(0xF0F0F0), 0},
                                    {hex(0xF0F0F0), hex(0xD9261F), 1},
                                    {hex(0x26262E), hex(0xF2731A), 2},
                                    {hex(0xE6408C), hex(0xF0F0F0), 0}}};
const std::array<Scheme, 10> kPants{{{hex(0x26262E), hex(0xD9261F), 0},
                                     {hex(0x1F2E6E), hex(0xF2BF1A), 1},
                                     {hex(0x403828), hex(0xC8A878), 2},
                                     {hex(0x26262E), hex(0xF2BF1A), 1},
                                     {hex(0x5A5A60), hex(0xF0F0F0), 0},
                                     {hex(0x6E281E), hex(0xF0F0F0), 2},
                                     {hex(0x26262E), hex(0x1AB3BF), 0},
                                     {hex(0xC8C8CD), hex(0x26262E), 1},
                                     {hex(0x141418), hex(0xF2731A), 2},
                                     {hex(0x3C143C), hex(0xE6408C), 0}}};

/// A band of trim across the area: straight stripes, a swept flash, or a chequered band.
bool trimBand(const Scheme& s, float u, float v, float middle, float halfWidth) {
    switch (s.pattern) {
        case 0:
            return std::fabs(v - middle) < halfWidth ||
                   std::fabs(v - middle - 3 * halfWidth) < halfWidth * 0.5f;
        case 1:
            return std::fabs(v - middle + (u - 0.5f) * 0.6f) < halfWidth * (0.4f + u);
        default:
            return std::fabs(v - middle) < halfWidth &&
                   (static_cast<int>(u * 12) + static_cast<int>((v - middle + halfWidth) * 12 / halfWidth)) %
                       2;
    }
}

void paintHelmet(Picture& p, const Scheme& s) {
    p.fill(layout::kHelmetShell, [&](float u, float v, Colour& c) {
        c = s.main.shade(1.0f - 0.25f * v);  // lighter at the crown
        if (trimBand(s, u, v, 0.35f, 0.07f)) c = s.trim;
        if (v > 0.78f) c = s.trim.mix(s.main, 0.3f);  // chin and neck roll
        return true;
    });
}

void paintJacket(Picture& p, const Scheme& s) {
    p.fill(layout::kJacketBody, [&](float u, float v, Colour& c) {
        c = s.main;
        if (v < 0.2f) c = s.trim;                                      // shoulder yoke
        if (trimBand(s, u, v, 0.55f, 0.06f)) c = s.trim;               // across the chest
        const float du = (u - 0.42f) / 0.5f, dv = (v - 0.36f) / 0.6f;  // the number's disc on the back
        if (s.pattern != 2 && du * du + dv * dv < 0.04f) c = kWhite;
        if (v > 0.9f) c = s.main.shade(0.6f);  // waistband
        return true;
    });
    p.fill(layout::kJacketSleeve, [&](float u, float v, Colour& c) {
        c = s.main;
        if (std::fabs(v - 0.45f) < 0.12f) c = s.trim;  // stripe down the sleeve
        if (u > 0.82f) c = s.main.shade(0.6f);         // cuff
        return true;
    });
}

void paintPant(Picture& p, const Scheme& s) {
    p.fill(layout::kPantSeat, [&](float u, float v, Colour& c) {
        c = s.main;
        if (v < 0.15f) c = s.main.shade(0.7f);  // belt
        if (trimBand(s, u, v, 0.6f, 0.08f)) c = s.trim;
        return true;
    });
    p.fill(layout::kPantLeg, [&](float u, float v, Colour& c) {
        c = s.main;
        if (std::fabs(v - 0.35f) < 0.12f) c = s.trim;  // side panel
        if (u > 0.8f) c = s.main.mix(kWhite, 0.25f);   // knee panel
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_outfits FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 0; i < 10; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", i + 1);
        Picture helmet, jacket, pant;
        paintHelmet(helmet, kTops[i]);
        paintJacket(jacket, kTops[i]);
        paintPant(pant, kPants[i]);
        for (auto& [picture, kind] :
             {std::pair{&helmet, "helmet_"}, {&jacket, "jacket_"}, {&pant, "pant_"}}) {
            const std::string file = folder + "/" + kind + number + ".png";
            if (!picture->save(file)) {
                std::fprintf(stderr, "make_outfits: cannot write %s: %s\n", file.c_str(), IMG_GetError());
                return 1;
            }
        }
    }
    return 0;
}
