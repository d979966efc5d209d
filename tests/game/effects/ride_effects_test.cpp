// The ride's effects in the shipped in-game scene: each shows at its moment of a ride, a paused
// game freezes them, and a ride goes exactly the same with them as without them.

#include <gtest/gtest.h>

#include "bike/rbike.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game_world.h"
#include "level/ride_log.h"

namespace {

/// A ride, and the effect (a child of the scene's "Effects") that shows by `seconds`.
struct Moment {
    const char* effect;
    int level;
    const char* script;
    double seconds;
};

// Waiting out the start sequence, then over a booster; slowly into a pool; gas and lean back over.
const Moment kMoments[] = {
    {"Dust", 34, "0 none\n8.6 gas\n", 10},
    {"Booster", 14, "0 none\n8.6 gas\n", 11.2},
    {"Splash", 4, "0 none\n8.6 gas\n9.2 none\n", 16.6},
    {"Crash", 1, "0 gas+left\n", 2.2},
};
constexpr const char* kEffects[] = {"Dust", "Splash", "Crash", "Booster"};

using Snapshot = std::vector<std::vector<engine::ParticleSystem::State>>;

engine::Object& object(fixtures::GameWorld& world, const std::string& path) {
    return *world.engine().activeScene().findPath(path);
}
engine::ParticleSystem& effect(fixtures::GameWorld& world, const std::string& name) {
    return *object(world, "Effects/" + name).getComponent<engine::ParticleSystem>();
}
void press(fixtures::GameWorld& world, const std::string& button) {
    object(world, button).getComponent<engine::Button>()->click();
}
/// Every effect's particles as they are now.
Snapshot snapshot(fixtures::GameWorld& world) {
    Snapshot all;
    for (const char* name : kEffects) effect(world, name).states(all.emplace_back());
    return all;
}
/// Rides on to `seconds` of game time; the most particles `name` had alive at once.
int rideUntil(fixtures::GameWorld& world, double seconds, const std::string& name) {
    int most = 0;
    while (world.engine().time().preciseTime() < seconds) {
        world.frame();
        most = std::max(most, effect(world, name).liveCount());
    }
    return most;
}

bool same(const Snapshot& a, const Snapshot& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (std::size_t k = 0; k < a[i].size(); ++k)
            if (a[i][k].position != b[i][k].position || a[i][k].size != b[i][k].size ||
                a[i][k].colour != b[i][k].colour)
                return false;
    }
    return true;
}

TEST(RideEffects, EachShowsAtItsMomentAndAPausedGameFreezesThemAll) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.effect);
        fixtures::GameWorld world;
        ASSERT_TRUE(world.rideLevel(m.level, m.script));
        rideUntil(world, world.engine().time().preciseTime() + m.seconds, m.effect);
        ASSERT_GT(effect(world, m.effect).liveCount(), 0) << "shows at " << m.seconds << " s";

        press(world, "Canvas/Controls/TopRight/PauseButton");
        ASSERT_EQ(world.engine().time().timeScale(), 0);
        const Snapshot paused = snapshot(world);
        world.run(1);
        EXPECT_TRUE(same(snapshot(world), paused)) << "nothing moves, comes or goes while paused";

        press(world, "Canvas/PausePage/Panel/ResumeButton");
        world.run(0.2);
        EXPECT_FALSE(same(snapshot(world), paused)) << "it goes on after the pause";
    }
}

TEST(RideEffects, ARideIsTheSameWithAndWithoutThem) {
    struct Ride {
        std::uint64_t poseHash;
        engine::Vec3 bike;
        int most;  ///< the most particles of the effect alive at once
    };
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.effect);
        auto ride = [&](bool effects) {
            fixtures::GameWorld world;
            EXPECT_TRUE(world.rideLevel(m.level, m.script));
            object(world, "Effects").setActive(effects);
            const int most = rideUntil(world, world.engine().time().preciseTime() + m.seconds + 3, m.effect);
            const RideLog* log = world.engine().find<RideLog>();
            return Ride{log ? log->poseHash() : 0,
                        RBike::obj ? RBike::obj->transform().position() : engine::Vec3{}, most};
        };
        const Ride with = ride(true);
        const Ride without = ride(false);
        EXPECT_GT(with.most, 0) << "the effect ran in the ride compared";
        EXPECT_EQ(without.most, 0);
        EXPECT_EQ(with.poseHash, without.poseHash);
        EXPECT_EQ(with.bike, without.bike);
    }
}

TEST(RideEffects, DustTakesTheColourOfTheLineItRisesFrom) {
    // Waiting out the start sequence, then gas on each level's first stretch: a brown line through
    // grass, sand, snow.
    struct Case {
        const char* ground;
        int level;
    };
    const Case cases[] = {{"meadow", 1}, {"desert", 34}, {"snow", 7}};
    std::vector<engine::Color> colours;  // the mean of the live dust's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        fixtures::GameWorld world;
        ASSERT_TRUE(world.rideLevel(c.level, "0 none\n8.6 gas\n"));
        rideUntil(world, world.engine().time().preciseTime() + 10, "Dust");
        std::vector<engine::ParticleSystem::State> dust;
        effect(world, "Dust").states(dust);
        ASSERT_FALSE(dust.empty());
        engine::Color mean{0, 0, 0, 1};
        const float n = static_cast<float>(dust.size());
        for (const auto& d : dust)
            mean = {mean.r + d.colour.r / n, mean.g + d.colour.g / n, mean.b + d.colour.b / n, 1};
        colours.push_back(mean);
    }
    auto lightness = [](engine::Color c) { return c.r + c.g + c.b; };
    EXPECT_GT(colours[0].r, colours[0].g) << "off the brown line, not the grass beside it";
    EXPECT_LT(lightness(colours[0]), lightness(colours[1])) << "dirt is darker than sand";
    EXPECT_LT(lightness(colours[1]), lightness(colours[2])) << "sand is darker than snow";
}

}  // namespace
