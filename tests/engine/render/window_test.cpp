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

TEST(Window, DrawsOnTheCpuWithoutAGpuUnlessARendererIsAskedFor) {
    const struct {
        bool gpu;
        const char* asked;
        bool cpu;
    } cases[] = {
        {true, nullptr, false},    // a GPU: SDL picks its renderer
        {false, nullptr, true},    // none: GL would draw on the CPU as well, only later and larger
        {false, "", true},         // an empty request asks for nothing
        {false, "opengl", false},  // asked for by name: tried as asked
        {true, "software", true},  // the CPU asked for
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawsOnCpu(c.gpu, c.asked), c.cpu)
            << "gpu " << c.gpu << ", asked '" << (c.asked ? c.asked : "(none)") << "'";
}

}  // namespace
}  // namespace engine
