#include <gtest/gtest.h>

#include <string>

#include "engine/render/painter.h"
#include "engine/render/render.h"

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

}  // namespace
}  // namespace engine
