#include "engine/render/draw_batches.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine/render/texture.h"

namespace engine {
namespace {

/// A triangle over the pixel square [x, x + size]², in a colour of alpha `alpha`.
std::array<Vertex2D, 3> square(float x, float y, float size, float alpha = 1) {
    const Color c{0.8f, 0.3f, 0.1f, alpha};
    return {Vertex2D{{x, y}, c, {0, 0}}, {{x + size, y}, c, {1, 0}}, {{x, y + size}, c, {0, 1}}};
}

// Calls join across others only where nothing in between may share a pixel, and never across
// pictures or opacity (which decides blending).
TEST(DrawBatches, ATriangleJoinsAnEarlierCallOfItsKindOnlyPastWhatItDoesNotTouch) {
    const auto a = Texture::solid("a", 2, 2, {1, 1, 1, 1});
    const auto b = Texture::solid("b", 2, 2, {1, 1, 1, 1});
    struct Piece {
        std::array<Vertex2D, 3> triangle;
        const Texture* texture;
    };
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::size_t calls;
    } const cases[] = {
        {"same picture in a row", {{square(0, 0, 4), a.get()}, {square(10, 0, 4), a.get()}}, 1},
        {"past another picture apart from it",
         {{square(0, 0, 4), a.get()}, {square(10, 0, 4), b.get()}, {square(20, 0, 4), a.get()}},
         2},
        {"past another picture over it",
         {{square(0, 0, 4), a.get()}, {square(10, 0, 4), b.get()}, {square(12, 1, 4), a.get()}},
         3},
        {"past another picture touching a corner",
         {{square(0, 0, 4), a.get()}, {square(10, 0, 4), b.get()}, {square(14, 0, 4), a.get()}},
         3},
        {"past plain colour",
         {{square(0, 0, 4), a.get()}, {square(10, 0, 4), nullptr}, {square(20, 0, 4), a.get()}},
         2},
        {"opaque and see-through", {{square(0, 0, 4), a.get()}, {square(10, 0, 4, 0.5f), a.get()}}, 2},
    };
    DrawBatches batches;
    for (const Case& c : cases) {
        batches.clear();
        for (const Piece& p : c.pieces) batches.add(p.triangle, p.texture);
        EXPECT_EQ(batches.calls(), c.calls) << c.what;
    }
}

// A frame of many overlapping triangles in two pictures and plain colour, opaque and see-through,
// comes out the same pixel for pixel whether each is drawn in turn or gathered into calls.
TEST(DrawBatches, GatheredCallsDrawTheFrameEachTriangleInTurnWould) {
    constexpr int kSize = 96;
    const auto stripes = Texture::solid("stripes", 4, 4, {1, 1, 1, 1});
    for (int x = 0; x < 4; ++x) stripes->setPixel(x, 1, {0.2f, 0.6f, 1, 0.7f});
    const auto dots = Texture::solid("dots", 3, 3, {1, 0.9f, 0.2f, 1});
    const Texture* pictures[] = {stripes.get(), dots.get(), nullptr};
    std::vector<std::pair<std::array<Vertex2D, 3>, const Texture*>> pieces;
    for (std::uint32_t i = 0; i < 300; ++i) {
        auto unit = [&](std::uint32_t salt) {
            return static_cast<float>(scrambleBits(i * 7 + salt) % 1000) / 1000;
        };
        std::array<Vertex2D, 3> t =
            square(unit(1) * kSize, unit(2) * kSize, 3 + unit(3) * 12, unit(4) < 0.3f ? 0.6f : 1);
        t[2].position.x += unit(5) * 6;
        t[1].color = {unit(6), unit(7), unit(8), t[1].color.a};
        pieces.push_back({t, pictures[scrambleBits(i) % 3]});
    }
    Painter inTurn(kSize, kSize, {}), gathered(kSize, kSize, {});
    inTurn.fill({0, 0, kSize, kSize}, {0, 0, 0, 1});
    gathered.fill({0, 0, kSize, kSize}, {0, 0, 0, 1});
    DrawBatches batches;
    for (const auto& [triangle, picture] : pieces) {
        inTurn.drawTriangles(triangle, picture);
        batches.add(triangle, picture);
    }
    batches.draw(gathered);
    EXPECT_LT(batches.calls(), pieces.size() / 2);
    EXPECT_EQ(std::memcmp(inTurn.raster()->pixels(), gathered.raster()->pixels(), kSize * kSize * 4), 0);
}

}  // namespace
}  // namespace engine
