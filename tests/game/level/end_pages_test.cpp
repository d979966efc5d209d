// The in-game scene's end pages as the player meets them: a crash just after the finish brings
// the fail page up over the complete (or final) page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cameras/move_camera.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game_world.h"
#include "level/confetti_fall.h"
#include "level/level_handler.h"

namespace {

struct Case {
    int level;
    bool finished;  ///< the level was finished before the crash
    const char* what;
};

TEST(EndPages, FailPageShownLastCoversTheCompletePageAndTakesItsPresses) {
    const Case cases[] = {
        {1, true, "crash just after the finish"},
        {50, true, "crash just after the last level's finish"},
        {1, false, "plain crash"},
    };
    for (const Case& c : cases) {
        fixtures::GameWorld world;
        ASSERT_TRUE(world.rideLevel(c.level, "0 none\n")) << world.engine().failure();
        world.frame();
        LevelHandler& level = *LevelHandler::mee;
        if (c.finished) level.showLC();
        world.run(0.5);
        level.Lfobj->setActive(true);
        level.failpage();
        world.run(1.5);  // the entrances are over

        engine::Object* cover = level.Lfobj->findChild("Cover");
        ASSERT_TRUE(cover) << c.what;
        EXPECT_EQ(cover->activeSelf(), c.finished) << c.what;
        if (!c.finished) continue;

        engine::Object& earlier = c.level == 50 ? *level.finalpage : *level.LCobj;
        ASSERT_TRUE(earlier.activeInHierarchy()) << c.what << ": the Parts keep both pages up";
        const engine::Ui& ui = *world.engine().find<engine::Ui>();
        for (engine::Button* button : earlier.getComponentsInChildren<engine::Button>()) {
            const engine::Vec2 centre =
                button->object().getComponent<engine::Graphic>()->screenRect().center();
            const engine::Graphic* top = ui.raycast(centre);
            ASSERT_TRUE(top) << c.what;
            EXPECT_TRUE(top->object().isDescendantOf(*level.Lfobj))
                << c.what << ": " << top->object().path() << " shows at " << button->object().path();
            EXPECT_NE(ui.buttonAt(centre), button)
                << c.what << ": " << button->object().path() << " takes presses";
        }
    }
}

}  // namespace

namespace {

// The first start of a run glides for 9 s with a countdown from 5 s; a ride that ends before then
// brings up its page without the countdown or its backdrop over it.
TEST(EndPages, ARideThatEndsDuringTheFirstGlideShowsItsPageWithoutTheCountdown) {
    const struct {
        const char* what;
        const char* script;
        bool finish;  ///< the finish is reached (as the bike's finish trigger does it), else a crash
    } cases[] = {
        {"crash", "0 gas+left\n", false},
        {"finish", "0 none\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::GameWorld world;
        ASSERT_TRUE(world.rideLevel(1, c.script)) << world.engine().failure();
        world.run(2);
        LevelHandler& level = *LevelHandler::mee;
        if (c.finish) {
            LevelHandler::IsComplete = true;
            level.showLC();
        }
        world.run(1.5);
        engine::Object& page = c.finish ? *level.LCobj : *level.Lfobj;
        ASSERT_TRUE(page.activeInHierarchy()) << "the page is up";
        const MoveCamera& sequence = *MoveCamera::mee;
        while (world.engine().time().time() < MoveCamera::kGlideSeconds + 0.5f) {
            world.frame();
            const engine::Text& count = *sequence.textstart->getComponent<engine::Text>();
            ASSERT_FALSE(count.object().activeInHierarchy() && !count.text.empty())
                << count.text << " at " << world.engine().time().time() << " s";
            ASSERT_FALSE(sequence.bg->activeInHierarchy()) << "at " << world.engine().time().time() << " s";
        }
        EXPECT_TRUE(MoveCamera::Gamestarted) << "the ride camera took over as ever";
    }
}

TEST(EndPages, StarsPoppingInNeverHideTheTitle) {
    fixtures::GameWorld world({}, true);
    // A small screen draws quickly; the page keeps its layout at any size.
    world.engine().find<engine::Render>()->setScreenSize(320, 180);
    ASSERT_TRUE(world.rideLevel(1, "0 none\n")) << world.engine().failure();
    world.frame();
    LevelHandler& level = *LevelHandler::mee;
    engine::Render& render = *world.engine().find<engine::Render>();
    const engine::Graphic& title = *level.LCobj->findChild("Title")->getComponent<engine::Text>();
    level.showLC();
    // Each frame is drawn once, here, rather than also by the frame loop.
    render.setPaused(true);
    // The letters' middle row from the title's left edge: which pixels show their yellow. A star
    // is that yellow too, so an arm of one over the title shows as letters run together.
    const auto lettersRow = [&] {
        const std::shared_ptr<engine::Texture> frame = render.capture();
        const engine::Rect r = title.screenRect();
        const int y = frame->height() - 1 - static_cast<int>(r.center().y);
        std::vector<bool> inked;
        for (long x = std::lround(r.x); x < std::lround(r.x + r.width); ++x) {
            const engine::Color c = frame->pixel(static_cast<int>(x), y);
            inked.push_back(c.r > 0.45f && c.g > 0.35f && c.b < 0.35f);
        }
        return inked;
    };
    // The three stars come 0.5 s apart, each from five times its size, while the title slides in
    // from the left; the rows are taken once it is all on the screen.
    std::vector<std::pair<int, std::vector<bool>>> rows;
    for (int f = 0; f < 80; ++f) {
        world.frame();
        render.drawFrame();
        if (title.screenRect().x >= 0) rows.emplace_back(f, lettersRow());
    }
    // By the last frame every star has settled below the title.
    const std::vector<bool>& settled = rows.back().second;
    const auto letters = std::count(settled.begin(), settled.end(), true);
    ASSERT_GT(letters, 0.15f * settled.size()) << "the title shows";
    ASSERT_LT(letters, 0.7f * settled.size()) << "its letters stand apart";
    for (const auto& [f, row] : rows) {
        // Give or take a pixel of the slide, the row is the settled one.
        long fewest = static_cast<long>(row.size());
        for (int shift : {-1, 0, 1}) {
            long differ = 0;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const long j = static_cast<long>(i) + shift;
                differ += j < 0 || j >= static_cast<long>(settled.size()) || row[i] != settled[j];
            }
            fewest = std::min(fewest, differ);
        }
        EXPECT_LE(fewest, 3) << "frame " << f << ": the title is covered";
    }
}

// The Replay and Watch buttons pop in last, each in front of a glow: the glow grows with its
// button, so it never shows as a slab round a button still small.
TEST(EndPages, EachGlowGrowsWithItsButton) {
    fixtures::GameWorld world;
    ASSERT_TRUE(world.rideLevel(1, "0 none\n")) << world.engine().failure();
    world.frame();
    LevelHandler& level = *LevelHandler::mee;
    level.showLC();
    const struct {
        const char *glow, *button;
    } pairs[] = {{"ReplayGlow", "ReplayButton"}, {"WatchGlow", "WatchButton"}};
    int whileGrowing = 0;
    for (int f = 0; f < 200; ++f) {
        world.frame();
        for (const auto& p : pairs) {
            const engine::Object& glow = *level.LCobj->findChild(p.glow);
            const engine::Object& button = *level.LCobj->findChild(p.button);
            if (!glow.activeInHierarchy()) continue;
            if (button.transform().localScale().x < 0.9f) ++whileGrowing;
            const engine::Rect g = glow.getComponent<engine::Graphic>()->screenRect();
            const engine::Rect b = button.getComponent<engine::Graphic>()->screenRect();
            ASSERT_LE(g.width, b.width + 0.5f) << p.glow << " at frame " << f;
            ASSERT_LE(g.height, b.height + 0.5f) << p.glow << " at frame " << f;
        }
    }
    EXPECT_GT(whileGrowing, 10) << "the glows were seen while their buttons grew";
}

}  // namespace

namespace {

struct ShowerCase {
    int level;
    engine::Ref<engine::Object> LevelHandler::*page;  ///< the page the level's finish shows
};

class ConfettiShower : public ::testing::TestWithParam<ShowerCase> {};

TEST_P(ConfettiShower, OverTheWholeWidthUnderThePanelsFallsSpinsFluttersTakesNoPressAndStopsInThePause) {
    fixtures::GameWorld world;
    ASSERT_TRUE(world.rideLevel(GetParam().level, "0 none\n")) << world.engine().failure();
    world.frame();
    LevelHandler& level = *LevelHandler::mee;
    level.showLC();
    world.run(2.5);  // the complete page's confetti comes 1.85 s after the page
    engine::Object* shower = (level.*GetParam().page)->findChild("Confetti");
    ASSERT_NE(shower, nullptr);
    engine::Object& confetti = *shower;
    ASSERT_TRUE(confetti.activeInHierarchy());
    const auto* fall = confetti.getComponent<ConfettiFall>();
    ASSERT_NE(fall, nullptr);
    ASSERT_EQ(confetti.childCount(), static_cast<std::size_t>(fall->count))
        << "the scene's pieces and copies";
    struct Pose {
        engine::Vec2 at;
        engine::Quat turn;
        engine::Vec3 scale;
        bool operator==(const Pose&) const = default;
    };
    auto poses = [&] {
        std::vector<Pose> out;
        for (std::size_t i = 0; i < confetti.childCount(); ++i) {
            const engine::Object& piece = confetti.child(i);
            out.push_back({piece.getComponent<engine::RectLayout>()->currentAnchoredPosition(),
                           piece.transform().localRotation(), piece.transform().localScale()});
        }
        return out;
    };
    const auto before = poses();
    const float half = 0.5f * confetti.getComponentInParent<engine::Canvas>()->size().x;
    float left = half, right = -half;
    for (const Pose& p : before) {
        left = std::min(left, p.at.x);
        right = std::max(right, p.at.x);
    }
    EXPECT_LT(left, -0.9f * half) << "out to the left edge";
    EXPECT_GT(right, 0.9f * half) << "out to the right edge";

    world.run(0.25);
    const auto after = poses();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // A piece that left the bottom comes in again at the top.
        const bool fell = after[i].at.y < before[i].at.y;
        const bool cameIn = after[i].at.y > fall->top - 0.5f * fall->fallSpeed;
        EXPECT_TRUE(fell || cameIn) << "piece " << i << " falls";
        EXPECT_NE(after[i].turn, before[i].turn) << "piece " << i << " spins";
        EXPECT_NE(after[i].scale.y, before[i].scale.y) << "piece " << i << " flutters";
    }
    // The page draws its children in order: the shower first, under the panels and their words.
    EXPECT_EQ(&confetti.parent()->child(0), &confetti) << "drawn over the page's panels";
    // Falling over the page's buttons, it never takes their presses.
    const engine::Ui& ui = *world.engine().find<engine::Ui>();
    for (std::size_t i = 0; i < confetti.childCount(); ++i) {
        const auto* piece = confetti.child(i).getComponent<engine::Graphic>();
        EXPECT_NE(ui.raycast(piece->screenRect().center()), piece) << "piece " << i << " takes presses";
    }
    world.engine().time().setTimeScale(0);
    world.run(0.25);
    EXPECT_TRUE(poses() == after) << "paused, the confetti stops";
}

INSTANTIATE_TEST_SUITE_P(EndPages, ConfettiShower,
                         ::testing::Values(ShowerCase{1, &LevelHandler::LCobj},
                                           ShowerCase{50, &LevelHandler::finalpage}),
                         [](const auto& info) { return info.param.level == 50 ? "Final" : "Complete"; });

}  // namespace
