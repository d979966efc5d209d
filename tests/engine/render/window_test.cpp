#include "engine/render/window.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Window, AWindowTooBigForTheDisplayShrinksKeepingItsShape) {
    struct Case {
        WindowSize wanted, usable, expected;
    };
    const Case cases[] = {
        {{1280, 720}, {1920, 1050}, {1280, 720}},    // fits
        {{1920, 1080}, {1920, 1080}, {1920, 1080}},  // just fits
        {{1920, 1080}, {1366, 738}, {1181, 664}},    // too tall: 90 % of the height
        {{2400, 1080}, {1280, 1024}, {1152, 518}},   // too wide: 90 % of the width
        {{1280, 720}, {0, 0}, {1280, 720}},          // display unknown
    };
    for (const Case& c : cases) {
        const WindowSize got = fitWindow(c.wanted, c.usable);
        EXPECT_EQ(got.width, c.expected.width)
            << c.wanted.width << "x" << c.wanted.height << " on " << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(got.height, c.expected.height)
            << c.wanted.width << "x" << c.wanted.height << " on " << c.usable.width << "x" << c.usable.height;
    }
}

}  // namespace
}  // namespace engine
