#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "engine/render/render.h"
#include "video_leak_pause.h"

namespace engine {
namespace {

const std::string kFonts = std::string(RIDGELINE_CONTENT_DIR) + "/fonts/";

std::vector<std::uint8_t> picture(Render& render, const std::string& text) {
    auto t = render.painter()->text(text, 40);
    return t ? t->pixels() : std::vector<std::uint8_t>{};
}

// Labels are drawn in the display font; a text with a character it lacks (the arrows on the
// driving buttons) falls back whole to the font that has it.
TEST(PainterFonts, TextUsesTheFirstFontThatHasEveryCharacter) {
    Render both(RenderSettings{Backend::Offscreen, 64, 64, kFonts + "LeagueSpartan-Bold.otf",
                               kFonts + "DejaVuSans.ttf"});
    Render display(RenderSettings{Backend::Offscreen, 64, 64, kFonts + "LeagueSpartan-Bold.otf"});
    Render symbols(RenderSettings{Backend::Offscreen, 64, 64, kFonts + "DejaVuSans.ttf"});
    for (const char* text : {"Level 12", "sound on"}) {
        EXPECT_FALSE(picture(both, text).empty());
        EXPECT_EQ(picture(both, text), picture(display, text)) << text;
        EXPECT_NE(picture(both, text), picture(symbols, text)) << text;
    }
    EXPECT_EQ(picture(both, "\u21BA"), picture(symbols, "\u21BA"));
    EXPECT_NE(picture(both, "\u21BA"), picture(display, "\u21BA"));
}

// A label of several lines lines them up as it is aligned: the short last line of a centred
// message sits under the middle of the long one, not at its left.
TEST(PainterFonts, LinesOfATextLineUpAsAsked) {
    Render render(RenderSettings{Backend::Offscreen, 64, 64, kFonts + "LeagueSpartan-Bold.otf"});
    struct Case {
        LineAlign lines;
        float from, to;  // where the short line's ink centre may lie, as a fraction of the width
    } const cases[] = {
        {LineAlign::Left, 0.0f, 0.2f}, {LineAlign::Centre, 0.45f, 0.55f}, {LineAlign::Right, 0.8f, 1.0f}};
    for (const Case& c : cases) {
        auto t = render.painter()->text("Not enough coins\nHi", 40, c.lines);
        ASSERT_TRUE(t);
        // Rows are stored top first: the lower half holds the short line.
        double inkX = 0, ink = 0;
        for (int y = t->height() / 2; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                const double a = t->pixels()[(static_cast<std::size_t>(y) * t->width() + x) * 4 + 3];
                inkX += a * x;
                ink += a;
            }
        ASSERT_GT(ink, 0);
        const double centre = inkX / ink / t->width();
        EXPECT_GE(centre, c.from) << static_cast<int>(c.lines);
        EXPECT_LE(centre, c.to) << static_cast<int>(c.lines);
    }
}

// On a GPU renderer a stack of fills across the same columns is drawn as smoothly shaded quads;
// whatever the stack, the frame is within a step of each channel of the one its fills drawn one
// by one make.
TEST(PainterFills, AStackOfFillsDrawsWhatItsFillsDoOneByOne) {
    [[maybe_unused]] VideoLeakPause leakPause;
    constexpr float kWidth = 64, kHeight = 48;
    // Asked for by name: on a machine without a GPU device a window would draw on the CPU.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    Render render(RenderSettings{Backend::Window, static_cast<int>(kWidth), static_cast<int>(kHeight)});
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (!render.painter() || render.painter()->raster()) GTEST_SKIP() << "no OpenGL renderer";
    Painter& painter = *render.painter();
    const Color haze{0.7f, 0.8f, 0.9f, 1}, sky{0.3f, 0.5f, 0.9f, 1}, dusk{0.9f, 0.4f, 0.2f, 1};
    std::vector<Fill> gradient;  // neighbouring bands a step or less apart, as a sky's are
    for (float y = 4; y < kHeight; y += 2)
        gradient.push_back({{0, y, kWidth, 2}, Color::lerp(dusk, sky, std::sqrt((y - 4) / kHeight) * 0.1f)});
    struct Case {
        const char* what;
        std::vector<Fill> fills;
    } const cases[] = {
        {"bands between whole and half pixels",
         {{{0, 0, kWidth, 10}, haze},
          {{0, 10, kWidth, 4}, sky},
          {{0, 14, kWidth, 4.5f}, dusk},
          {{0, 18.5f, kWidth, 29.5f}, sky}}},
        {"a band over another", {{{0, 2, kWidth, 20}, haze}, {{0, 5, kWidth, 6}, dusk}}},
        {"rows left out", {{{0, 0, kWidth, 10}, haze}, {{0, 20, kWidth, 4}, sky}}},
        {"other columns", {{{0, 0, kWidth, 10}, haze}, {{8, 10, 30, 4}, sky}}},
        {"a gradient in bands", gradient},
    };
    for (const Case& c : cases) {
        auto draw = [&](bool stacked) {
            painter.fill({0, 0, kWidth, kHeight}, {0.2f, 0.6f, 0.3f, 1});
            if (stacked)
                painter.fill(c.fills);
            else
                for (const Fill& f : c.fills) painter.fill(f.pixels, f.color);
            return render.capture();
        };
        const auto oneByOne = draw(false), stacked = draw(true);
        ASSERT_TRUE(oneByOne && stacked);
        const auto& a = stacked->pixels();
        const auto& b = oneByOne->pixels();
        ASSERT_EQ(a.size(), b.size());
        int worst = 0;
        for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        EXPECT_LE(worst, 1) << c.what;
    }
}

// A veil of black over the whole frame (a page's dimming) darkens what is under it as blending it
// over would, within a step of each channel, on the CPU raster and on OpenGL (which darkens what it
// holds instead); one over part of the frame leaves the rest as it was.
TEST(PainterVeils, AVeilDarkensWhatIsUnderItAsBlendingWould) {
    [[maybe_unused]] VideoLeakPause leakPause;
    constexpr int kWidth = 64, kHeight = 48;
    constexpr float kAlpha = 0.3f;
    const auto scene = [](Painter& painter) {
        painter.fill({0, 0, kWidth, kHeight}, {0.2f, 0.6f, 0.3f, 1});
        painter.fill({4, 4, 20, 10}, {0.9f, 0.4f, 0.2f, 1});
        const Fill bands[] = {{{0, 30, kWidth, 6}, {0.7f, 0.8f, 0.9f, 1}},
                              {{0, 36, kWidth, 6}, {0.3f, 0.5f, 0.9f, 1}}};
        painter.fill(bands);
        const Vertex2D shaded[] = {{{10, 10}, {1, 1, 1, 0.5f}, {}},
                                   {{60, 12}, {0, 0, 1, 0.5f}, {}},
                                   {{30, 44}, {1, 0, 0, 0.5f}, {}}};
        painter.drawTriangles(shaded, nullptr);
    };
    for (const Backend backend : {Backend::Offscreen, Backend::Window}) {
        SCOPED_TRACE(backend == Backend::Window ? "OpenGL" : "CPU raster");
        // Asked for by name: on a machine without a GPU device a window would draw on the CPU.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        Render render(RenderSettings{backend, kWidth, kHeight});
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        if (!render.painter() || (backend == Backend::Window && render.painter()->raster())) {
            GTEST_LOG_(INFO) << "no OpenGL renderer";
            continue;
        }
        Painter& painter = *render.painter();
        scene(painter);
        const auto bare = render.capture();
        for (const float reach : {1.0f, 0.5f}) {
            scene(painter);
            const Vec2 lo{0, 0}, hi{kWidth * reach, kHeight};
            const Color black{0, 0, 0, kAlpha};
            const Vertex2D veil[] = {{lo, black, {}}, {{hi.x, lo.y}, black, {}}, {hi, black, {}},
                                     {lo, black, {}}, {hi, black, {}},           {{lo.x, hi.y}, black, {}}};
            painter.drawTriangles(veil, nullptr);
            const auto veiled = render.capture();
            ASSERT_TRUE(bare && veiled);
            int worst = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    if (std::abs(x + 0.5f - hi.x) < 1) continue;
                    const Color under = bare->pixel(x, y), got = veiled->pixel(x, y);
                    const float keep = x < hi.x ? 1 - std::round(kAlpha * 255) / 255 : 1;
                    for (const auto& [a, b] : {std::pair{under.r, got.r}, {under.g, got.g}, {under.b, got.b}})
                        worst = std::max(worst, static_cast<int>(std::lround(std::abs(a * keep - b) * 255)));
                }
            EXPECT_LE(worst, 1) << "a veil over " << reach << " of the frame";
        }
    }
}

}  // namespace
}  // namespace engine
