#include "engine/render/raster.h"

#include <gtest/gtest.h>

#include <SDL_render.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr int kSize = 16;
constexpr std::uint32_t kBlack = 0xff000000u;

std::uint8_t channel(std::uint32_t pixel, int i) {
    return static_cast<std::uint8_t>(pixel >> (8 * i) & 0xff);
}

/// A 16 × 16 frame cleared to opaque black.
struct Frame {
    Raster raster;
    Frame() {
        raster.resize(kSize, kSize);
        raster.fill({0, 0, kSize, kSize}, kBlack);
    }
    std::uint32_t at(int x, int y) { return raster.pixels()[y * kSize + x]; }
};

SDL_Vertex corner(float x, float y, SDL_Color colour, float u = 0, float v = 0) {
    return {{x, y}, colour, {u, v}};
}

/// The rectangle [x0, x1) × [y0, y1) as two triangles split along one diagonal or the other, or
/// as a fan of four around an inner point.
enum class Split { Falling, Rising, Fan };
std::vector<SDL_Vertex> rectangle(float x0, float y0, float x1, float y1, Split split, SDL_Color left,
                                  SDL_Color right) {
    const SDL_Vertex tl = corner(x0, y0, left, 0, 0), tr = corner(x1, y0, right, 1, 0);
    const SDL_Vertex bl = corner(x0, y1, left, 0, 1), br = corner(x1, y1, right, 1, 1);
    switch (split) {
        case Split::Falling:
            return {tl, tr, br, tl, br, bl};
        case Split::Rising:
            return {tl, tr, bl, tr, br, bl};
        case Split::Fan: {
            // Off-centre, so the inner edges run at odd slopes.
            const float t = 0.37f;
            SDL_Color mid{static_cast<Uint8>(left.r + (right.r - left.r) * t), left.g, left.b, left.a};
            const SDL_Vertex c = corner(x0 + (x1 - x0) * t, y0 + (y1 - y0) * 0.61f, mid, t, 0.61f);
            return {tl, tr, c, tr, br, c, br, bl, c, bl, tl, c};
        }
    }
    return {};
}

struct CoverCase {
    float x0, y0, x1, y1;
    int firstColumn, endColumn, firstRow, endRow;  // the pixels whose centres are inside
};

// A pixel belongs to a rectangle when its centre is inside; a centre on the left or bottom edge is
// inside, one on the right or top edge is not (rows run down).
const CoverCase kCoverCases[] = {
    {2, 3, 9, 7, 2, 9, 3, 7},
    {2.5f, 3.5f, 9.5f, 7.5f, 2, 9, 4, 8},
    {2.2f, 3.7f, 8.9f, 7.1f, 2, 9, 4, 7},
    {0.6f, 0.4f, 1.4f, 15.6f, 1, 1, 0, 15},  // thinner than a pixel between two centres: nothing
    {-5, -5, 40, 40, 0, 16, 0, 16},
};

TEST(Raster, TrianglesSharingEdgesCoverEachPixelCentreInsideExactlyOnce) {
    const SDL_Color halfWhite{255, 255, 255, 128};
    for (const CoverCase& c : kCoverCases) {
        for (Split split : {Split::Falling, Split::Rising, Split::Fan}) {
            Frame frame;
            const auto mesh = rectangle(c.x0, c.y0, c.x1, c.y1, split, halfWhite, halfWhite);
            frame.raster.drawTriangles(mesh, nullptr);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const bool inside =
                        x >= c.firstColumn && x < c.endColumn && y >= c.firstRow && y < c.endRow;
                    // Blended once: half white over black; twice would be three quarters.
                    EXPECT_EQ(channel(frame.at(x, y), 0), inside ? 128 : 0)
                        << "rectangle (" << c.x0 << ", " << c.y0 << ")-(" << c.x1 << ", " << c.y1
                        << ") split " << static_cast<int>(split) << " at " << x << ", " << y;
                }
        }
    }
}

TEST(Raster, ColoursRunEvenlyAcrossTheTrianglesOfAShapeWithoutASeam) {
    for (Split split : {Split::Falling, Split::Rising, Split::Fan}) {
        Frame frame;
        frame.raster.drawTriangles(rectangle(0, 0, kSize, kSize, split, {0, 0, 0, 255}, {255, 0, 0, 255}),
                                   nullptr);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float expected = 255.0f * (static_cast<float>(x) + 0.5f) / kSize;
                EXPECT_NEAR(channel(frame.at(x, y), 0), expected, 1.0f)
                    << "split " << static_cast<int>(split) << " at " << x << ", " << y;
                EXPECT_EQ(frame.at(x, y) >> 8, 0xff0000u)
                    << "no green or blue, opaque, at " << x << ", " << y;
            }
    }
}

TEST(Raster, APictureDrawnAtItsOwnSizeShowsEveryTexelOnceWhereverItStarts) {
    // Each texel a colour of its own, so a texel shown twice or skipped is seen.
    Texture picture("numbers", 11, 10);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, {x / 16.0f, y / 16.0f, 0.5f, 1});
    const SDL_Color white{255, 255, 255, 255};
    for (float offset : {0.0f, 0.5f, 0.25f, 0.75f, 0.125f}) {
        for (Split split : {Split::Falling, Split::Rising}) {
            Frame frame;
            const float x0 = 2 + offset, y0 = 3 + offset;
            frame.raster.drawTriangles(rectangle(x0, y0, x0 + 11, y0 + 10, split, white, white), &picture);
            const int column = static_cast<int>(std::ceil(x0 - 0.5f));
            const int row = static_cast<int>(std::floor(y0 - 0.5f)) + 1;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const std::uint8_t* texel = &picture.pixels()[(y * picture.width() + x) * 4];
                    const std::uint32_t p = frame.at(column + x, row + y);
                    EXPECT_EQ(channel(p, 0), texel[0]) << "offset " << offset << " texel " << x << ", " << y;
                    EXPECT_EQ(channel(p, 1), texel[1]) << "offset " << offset << " texel " << x << ", " << y;
                }
        }
    }
}

TEST(Raster, TexelsAreTintedByTheCornerColourAndBlendedByTheirAlpha) {
    const struct {
        Color texel;
        SDL_Color tint;
        int red, green, blue;  // over black
    } cases[] = {
        {{1, 1, 1, 0.5f}, {255, 0, 128, 255}, 128, 0, 64},
        {{1, 0.5f, 0.25f, 0.5f}, {255, 255, 255, 255}, 128, 64, 32},  // white tints nothing
        {{1, 0.5f, 0.25f, 1}, {255, 255, 255, 255}, 255, 128, 64},
        {{1, 0.5f, 0.25f, 1}, {255, 255, 255, 128}, 128, 64, 32},
    };
    for (const auto& c : cases) {
        Texture picture("tinted", 1, 1);
        picture.setPixel(0, 0, c.texel);
        Frame frame;
        frame.raster.drawTriangles(rectangle(0, 0, kSize, kSize, Split::Falling, c.tint, c.tint), &picture);
        const std::uint32_t p = frame.at(5, 5);
        const std::string which = "texel alpha " + std::to_string(c.texel.a) + ", tint alpha " +
                                  std::to_string(c.tint.a) + ", tint blue " + std::to_string(c.tint.b);
        EXPECT_NEAR(channel(p, 0), c.red, 1) << which;
        EXPECT_NEAR(channel(p, 1), c.green, 1) << which;
        EXPECT_NEAR(channel(p, 2), c.blue, 1) << which;
        EXPECT_EQ(channel(p, 3), 255) << "an opaque frame stays opaque: " << which;
    }
}

TEST(Raster, NothingIsDrawnOutsideTheClip) {
    Frame frame;
    const PixelRect clip{4, 5, 6, 3};
    frame.raster.setClip(&clip);
    frame.raster.fill({0, 0, kSize, kSize}, 0xff0000ffu);
    frame.raster.drawTriangles(rectangle(-3, -3, 30, 30, Split::Fan, {0, 255, 0, 255}, {0, 255, 0, 255}),
                               nullptr);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool inside = x >= 4 && x < 10 && y >= 5 && y < 8;
            EXPECT_EQ(frame.at(x, y), inside ? 0xff00ff00u : kBlack) << x << ", " << y;
        }
}

TEST(Raster, CornersFarAwayOrNotNumbersDrawOnlyWhatReachesTheFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const SDL_Color red{255, 0, 0, 255};
    struct Case {
        SDL_FPoint a, b, c;
        int covered;  // pixels of the frame covered
    };
    const Case cases[] = {
        {{0, 0}, {1e12f, 0}, {0, 1e12f}, kSize * kSize},
        {{-1e30f, 8}, {1e30f, 8}, {0, 1e30f}, kSize * 8},
        {{nan, 0}, {16, 0}, {0, 16}, 0},
        {{0, 0}, {inf, 0}, {0, 16}, -1},  // any, as long as it stays in the frame
    };
    for (const Case& c : cases) {
        Frame frame;
        frame.raster.drawTriangles(
            std::vector<SDL_Vertex>{corner(c.a.x, c.a.y, red), corner(c.b.x, c.b.y, red),
                                    corner(c.c.x, c.c.y, red)},
            nullptr);
        int covered = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) covered += frame.at(x, y) != kBlack;
        if (c.covered >= 0) {
            EXPECT_EQ(covered, c.covered) << c.a.x << ", " << c.b.x << ", " << c.c.y;
        }
    }
}

/// A frame of a fill, a blended triangle pair, and a picture over it, as a still page would be
/// drawn again and again.
struct Look {
    std::uint32_t background = kBlack;
    bool afresh = true;  // the fill covers the whole frame
    float left = 3;
    SDL_Color colour{255, 0, 0, 128};
    const Texture* picture = nullptr;
    PixelRect clip{0, 0, kSize, kSize};
    bool flushed = true;  // its drawing started in two parts
};

void draw(Raster& raster, const Look& look) {
    raster.fill({0, 0, kSize, look.afresh ? kSize : kSize / 2}, look.background);
    raster.setClip(&look.clip);
    raster.drawTriangles(rectangle(look.left, 2, look.left + 7, 9, Split::Falling, look.colour, look.colour),
                         nullptr);
    if (look.flushed) raster.flush();
    const SDL_Color white{255, 255, 255, 255};
    raster.drawTriangles(rectangle(2, 8, 12, 14, Split::Rising, white, white), look.picture);
    raster.setClip(nullptr);
}

// A frame drawn afresh that repeats the last one call for call is neither drawn nor handed out
// again: its pixels are there already. Any change, a frame that blends over the last, a resize,
// or a receiver that lost the pixels gets the frame handed out; the pixels are always the frame's.
TEST(Raster, AFrameThatRepeatsTheLastIsLeftAsItIs) {
    auto checks = [](const char* name) {
        Texture t(name, 2, 2);
        for (int i = 0; i < 4; ++i)
            t.setPixel(i % 2, i / 2, {i / 3.0f, 1 - i / 3.0f, 0.5f, i % 2 ? 1 : 0.5f});
        return t;
    };
    Texture picture = checks("checks"), twin = checks("checks");
    const struct {
        const char* what;
        std::function<void(Look&, Raster&)> change;
        bool shown;
        bool afresh = true;
    } cases[] = {
        {"nothing", [](Look&, Raster&) {}, false},
        {"a corner", [](Look& l, Raster&) { l.left = 3.25f; }, true},
        {"a colour", [](Look& l, Raster&) { l.colour.a = 129; }, true},
        {"the background", [](Look& l, Raster&) { l.background = 0xff102030u; }, true},
        {"the clip", [](Look& l, Raster&) { l.clip.height = kSize - 1; }, true},
        {"another picture alike", [&](Look& l, Raster&) { l.picture = &twin; }, true},
        {"the picture's pixels",
         [&](Look&, Raster&) {
             picture.setPixel(1, 1, {0, 0, 1, 1});
             picture.touch();
         },
         true},
        {"where the drawing is started", [](Look& l, Raster&) { l.flushed = false; }, true},
        {"nothing, over the last frame", [](Look&, Raster&) {}, true, false},
        {"the size", [](Look&, Raster& r) { r.resize(kSize, kSize); }, true},
        {"nothing, the pixels lost", [](Look&, Raster& r) { r.handOutAgain(); }, true},
    };
    for (int threads : {1, 4})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " changed, " + std::to_string(threads) + " threads");
            Raster raster(threads);
            raster.resize(kSize, kSize);
            Look look{.afresh = c.afresh, .picture = &picture};
            const Look first = look;
            draw(raster, look);
            std::atomic<int> rows = 0;
            const auto count = [&](int, std::span<const std::uint32_t> drawn) {
                rows += static_cast<int>(drawn.size()) / kSize;
            };
            EXPECT_TRUE(raster.finish(count));
            c.change(look, raster);
            draw(raster, look);
            rows = 0;
            EXPECT_EQ(raster.finish(count), c.shown);
            EXPECT_EQ(rows, c.shown ? kSize : 0);
            // The same drawing, once, on its own.
            Raster alone(1);
            alone.resize(kSize, kSize);
            if (!c.afresh) draw(alone, first);
            draw(alone, look);
            EXPECT_EQ(std::memcmp(raster.pixels(), alone.pixels(), kSize * kSize * 4), 0);
        }
}

// Drawn by several threads, each on bands of rows, a frame is the one a single thread draws: a
// mixed frame (fills, clips, blended, shaded and textured triangles crossing every band edge),
// also when its drawing is started in parts while more is asked for.
TEST(Raster, ThePictureIsTheSameWhateverTheNumberOfThreads) {
    constexpr int kWidth = 97, kHeight = 61;
    Texture picture("checks", 5, 3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, {x / 4.0f, y / 2.0f, (x + y) % 2 * 1.0f, 0.4f + 0.2f * x / 4.0f});
    auto draw = [&](int threads, int flushEvery) {
        Raster raster(threads);
        raster.resize(kWidth, kHeight);
        raster.fill({0, 0, kWidth, kHeight}, kBlack);
        std::uint32_t seed = 12345;
        auto next = [&](float range) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
        };
        for (int i = 0; i < 40; ++i) {
            if (i % 20 == 10) {
                const PixelRect clip{static_cast<int>(next(40)), static_cast<int>(next(30)), 50, 25};
                raster.setClip(&clip);
                raster.fill({static_cast<int>(next(90)), static_cast<int>(next(55)), 9, 7}, 0xff3080c0u);
            }
            if (i % 20 == 15) raster.setClip(nullptr);
            std::vector<SDL_Vertex> triangles;
            for (int k = 0; k < 3 * 3; ++k) {
                const SDL_Color colour{static_cast<Uint8>(next(256)), static_cast<Uint8>(next(256)),
                                       static_cast<Uint8>(next(256)),
                                       static_cast<Uint8>(i % 5 ? 40 + next(176) : 255)};
                triangles.push_back(corner(next(130) - 15, next(90) - 15, colour, next(1), next(1)));
            }
            raster.drawTriangles(triangles, i % 4 == 1 ? &picture : nullptr);
            if (flushEvery > 0 && i % flushEvery == 0) raster.flush();
        }
        return std::vector<std::uint32_t>(raster.pixels(), raster.pixels() + kWidth * kHeight);
    };
    const std::vector<std::uint32_t> alone = draw(1, 0);
    for (int threads : {1, 2, 3, 8})
        for (int flushEvery : {0, 1, 7}) {
            const std::vector<std::uint32_t> shared = draw(threads, flushEvery);
            int differ = 0;
            for (std::size_t i = 0; i < alone.size(); ++i) differ += alone[i] != shared[i];
            EXPECT_EQ(differ, 0) << threads << " threads, started every " << flushEvery << " calls";
        }
}

}  // namespace
}  // namespace engine
