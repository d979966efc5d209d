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

}  // namespace
}  // namespace engine
