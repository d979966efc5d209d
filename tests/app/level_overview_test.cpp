// The designer's level picture, made by the real executable.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/render.h"
#include "run_command.h"
#include "tracks/track_design.h"

namespace {

// Sums the differences of the three colour channels and leaves alpha out: 0 for equal colours, 3
// between black and white.
float distance(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// The overview of `level` made by the game, or null (after a failure) when it made none.
std::shared_ptr<engine::Texture> overviewOf(int level) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("overview" + std::to_string(level) + ".png");
    std::filesystem::remove(file);
    auto r = fixtures::runCommand(std::string(RIDGELINE_EXE) + " --level " + std::to_string(level) +
                                  " --overview " + file.string() + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return engine::Texture::load(file, "overview");
}

TEST(LevelOverview, DrawsTheWholeTrackInStripsWithItsStartAndFinish) {
    const auto png = overviewOf(5);
    ASSERT_NE(png, nullptr);
    // Level 5 runs from 0 to between 200 and 380: two strips of 200 at 12 pixels a unit, one above
    // the other.
    EXPECT_EQ(png->width(), 2400);
    ASSERT_EQ(png->height() % 2, 0);
    const int strip = png->height() / 2;
    const engine::Color sky = png->pixel(1200, 2);
    auto column = [&](int x, int top, int bottom, auto&& found) {
        for (int y = top; y < bottom; ++y)
            if (found(png->pixel(x, y))) return true;
        return false;
    };
    auto ground = [&](engine::Color c) { return distance(c, sky) > 0.2f; };
    EXPECT_TRUE(column(12 * 20, strip / 2, strip - 20, ground))
        << "the ground at 20 is drawn in the first strip";
    EXPECT_FALSE(column(2400 - 12 * 20, strip + 20, 2 * strip - 20, ground))
        << "and nothing past the track's end";
    auto red = [](engine::Color c) { return c.r > 0.8f && c.g < 0.3f && c.b < 0.3f; };
    const game::TrackDesign level = game::TrackDesign::load(
        game::TrackDesign::fileOf(std::filesystem::path(RIDGELINE_CONTENT_DIR) / "levels", 5));
    ASSERT_GE(level.finish, 200);  // in the second strip
    const int finish = static_cast<int>((level.finish + 3 - 200) * 12);
    bool crossed = false;  // within a unit: the picture's margin depends on what the level holds
    for (int dx = -12; dx <= 12 && !crossed; ++dx)
        crossed = column(finish + dx, strip + 30, 2 * strip - 30, red);
    EXPECT_TRUE(crossed) << "the finish line crosses the second strip";
}

// A level ridden toward negative x is seen from behind, so that it reads from its start on the
// left; its ground shows there as a level's ridden the other way does.
TEST(LevelOverview, AReversedLevelShowsItsGround) {
    for (int level : {2, 7, 36}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto png = overviewOf(level);
        ASSERT_NE(png, nullptr);
        const engine::Color sky = png->pixel(1200, 2);
        // 20 units from the start the ground stands several units tall; labels and rulers are thin.
        int ground = 0;
        for (int y = 0; y < png->height(); ++y) ground += distance(png->pixel(12 * 20, y), sky) > 0.2f;
        EXPECT_GT(ground, 3 * 12);
    }
}

TEST(LevelOverview, NeedsALevel) {
    // The error stream is joined to the output, where the message is looked for.
    auto r = fixtures::runCommand(std::string(RIDGELINE_EXE) + " --overview x.png 2>&1");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("--overview needs --level N"), std::string::npos) << r.output;
}

}  // namespace
