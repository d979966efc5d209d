/*
 * Checks the level content twice: first as the track designs read from the level files, then as
 * the "Levels" prefab instantiated into a scene. The prefab's levels start inactive and childless,
 * and switching one on creates its contents, which stay after it is switched off. Tests that only
 * inspect objects therefore build all the levels at once and leave them off. Tests that cast rays
 * or drop a ball switch on one level at a time and run a frame before querying physics. Child
 * index i is level i + 1 throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/physics2d/physics2d.h"
#include "engine/render/render.h"
#include "game_world.h"
#include "tracks/track_builder.h"
#include "tracks/track_design.h"

namespace {

using engine::Object;
using game::TrackDesign;

const std::filesystem::path kContent = RIDGELINE_CONTENT_DIR;

// Sums the pieces' lengths along the track. A Steps piece holds the length of a single step, so it
// counts once per step: length 2 with count 5 adds 10.
float rideLength(const TrackDesign& d) {
    float total = 0;
    for (const auto& p : d.pieces)
        total += p.kind == game::TrackPiece::Kind::Steps ? p.length * p.count : p.length;
    return total;
}

TEST(LevelFiles, FiftyTracksOfFairLengthWithEveryFeatureSomewhere) {
    std::vector<TrackDesign> levels = TrackDesign::loadAll(kContent / "levels");
    ASSERT_EQ(levels.size(), 50u);
    std::set<int> reversed;
    std::set<std::string> themes;
    // Water and gaps are counted in levels that have at least one, while electric, hazard and wool
    // are counted in single props, so one level can add several.
    int water = 0, electric = 0, hazard = 0, wool = 0, gaps = 0;
    for (const TrackDesign& d : levels) {
        SCOPED_TRACE(d.level);
        EXPECT_GE(rideLength(d), 200);
        EXPECT_LE(rideLength(d), 600);
        if (d.direction < 0) reversed.insert(d.level);
        themes.insert(d.theme);
        bool hasWater = false, hasGap = false;
        for (const auto& p : d.pieces) {
            hasWater = hasWater || p.kind == game::TrackPiece::Kind::Water;
            hasGap = hasGap || p.kind == game::TrackPiece::Kind::Gap;
        }
        water += hasWater;
        gaps += hasGap;
        for (const auto& p : d.props) {
            electric += p.kind == game::TrackProp::Kind::Electric;
            hazard += p.kind == game::TrackProp::Kind::Hazard;
            wool += p.kind == game::TrackProp::Kind::Wool;
        }
    }
    EXPECT_EQ(reversed, (std::set<int>{2, 7, 36}));
    EXPECT_GE(themes.size(), 4u);
    EXPECT_GE(water, 5);
    EXPECT_GE(electric, 1);
    EXPECT_GE(hazard, 1);
    EXPECT_GE(wool, 1);
    EXPECT_GE(gaps, 10);
}

/// The prefab the build made from the level files, copied into a fresh scene, every level still
/// inactive.
class LevelsPrefab : public ::testing::Test {
protected:
    // The scene is created before the prefab is instantiated, so that the copy lands in it. The
    // fixture keeps only a plain pointer to the root; the world owns the objects.
    LevelsPrefab() {
        world.engine().newScene("tracks");
        levels = world.engine().instantiatePrefab("Levels");
    }
    /// Switches every level on and off again, so each is built.
    void buildAll() {
        // Switching a level off again keeps its children, so they can be inspected afterwards
        // without fifty levels being active together.
        for (std::size_t i = 0; i < levels->childCount(); ++i) {
            levels->child(i).setActive(true);
            levels->child(i).setActive(false);
        }
    }
    fixtures::GameWorld world;
    Object* levels = nullptr;
};

TEST_F(LevelsPrefab, EachLevelIsBuiltOnlyWhenSwitchedOn) {
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->childCount(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(levels->child(i).childCount(), 0u);
        // Before it is built, a level root holds just the name of the prefab to fill it from,
        // which equals its own name.
        EXPECT_EQ(levels->child(i).deferredPrefab(), levels->child(i).name());
    }
    // Index 11 is Level12. Checking all fifty afterwards shows that switching one on builds no
    // neighbour.
    levels->child(11).setActive(true);
    for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(levels->child(i).childCount() > 0, i == 11) << i;
}

TEST_F(LevelsPrefab, LevelRootsAreInactiveWithTheStartPointFirstAndAFinish) {
    ASSERT_EQ(levels->childCount(), 50u);
    buildAll();
    for (std::size_t i = 0; i < 50; ++i) {
        Object& level = levels->child(i);
        SCOPED_TRACE(level.name());
        char name[16];
        // The index is zero-based and the number is padded to two digits: i = 0 gives "Level01"
        // and i = 49 gives "Level50".
        std::snprintf(name, sizeof name, "Level%02zu", i + 1);
        EXPECT_EQ(level.name(), name);
        EXPECT_FALSE(level.activeSelf());
        // The order of children matters: the other tests here take child 0 as the start point
        // without looking at its name.
        EXPECT_EQ(level.child(0).name(), "StartPoint");
        EXPECT_EQ(level.components().size(), 1u);
        Object* finish = level.findChild("Finish");
        ASSERT_NE(finish, nullptr);
        EXPECT_TRUE(finish->compareTag("completetrig"));
        EXPECT_TRUE(finish->getComponent<engine::Collider2D>()->isTrigger());
        EXPECT_EQ(finish->child(0).name(), "FinishEffect");
        EXPECT_FALSE(finish->child(0).activeSelf());
        // Ridden toward the finish: positive x, except on the reversed levels.
        float ride = finish->transform().position().x - level.child(0).transform().position().x;
        // These are the same three levels whose design files have a negative direction. On them
        // the sign is flipped before the comparison: a start at 0 and a finish at -300 give a ride
        // of -300, tested as 300 > 150.
        bool reversed = i + 1 == 2 || i + 1 == 7 || i + 1 == 36;
        EXPECT_GT(reversed ? -ride : ride, 150);
    }
}

TEST_F(LevelsPrefab, NamedTriggersAreWhereTheBikeLooksForThem) {
    buildAll();
    int water = 0, electric = 0, switches = 0, wool = 0;
    // The walk has to reach inactive objects, since buildAll leaves every level off. An object
    // counts only if it has a collider and that collider is a trigger; a missing collider adds 0
    // and is not dereferenced.
    world.engine().activeScene().forEachObject([&](Object& o) {
        auto* c = o.getComponent<engine::Collider2D>();
        if (o.name() == "waterTrigger") water += c && c->isTrigger();
        if (o.compareTag("electric")) electric += c && c->isTrigger();
        if (o.name() == "switchelectric") switches += c && c->isTrigger();
        if (o.compareTag("wool")) wool += c && c->isTrigger();
    });
    EXPECT_GE(water, 5);
    // The equality ties beams to switches across all levels together: two switches need exactly
    // six beams. A beam whose collider is missing or solid would break it.
    EXPECT_EQ(electric, 3 * switches);  // three beams per floor switch
    EXPECT_GE(switches, 1);
    EXPECT_GE(wool, 1);
}

TEST_F(LevelsPrefab, EveryStartPointDropsABallOntoSolidGround) {
    engine::Physics2D& physics = *world.engine().find<engine::Physics2D>();
    for (std::size_t i = 0; i < levels->childCount(); ++i) {
        Object& level = levels->child(i);
        SCOPED_TRACE(level.name());
        // Just this level is on while it is tested, so the ray and the ball cannot meet another
        // level's ground.
        level.setActive(true);
        engine::Vec3 start = level.child(0).transform().position();
        world.frame();  // colliders join the world
        auto hit = physics.raycast({start.x, start.y}, {0, -1}, 5);
        ASSERT_TRUE(hit);
        // The collider sits on a child of a ground piece, and the piece is a child of "Ground",
        // hence two steps up.
        EXPECT_EQ(hit->collider->object().parent()->parent()->name(), "Ground");
        Object& ball = world.engine().activeScene().createObject("Ball");
        ball.transform().setPosition(start);
        ball.addComponent<engine::Rigidbody2D>();
        ball.addComponent<engine::CircleCollider2D>().setRadius(0.4f);
        world.run(1.5);
        // The start point hangs kStartLift above the ground, so subtracting it gives the ground's
        // height. A resting ball of radius 0.4 has its centre 0.4 above that, and 1.5 s is the
        // time it gets to fall and settle.
        float ground = start.y - game::TrackBuilder::kStartLift;
        EXPECT_NEAR(ball.transform().position().y, ground + 0.4f, 0.05f);
        world.engine().destroy(ball);
        level.setActive(false);
        // This frame runs with the ball destroyed and the level off, before the next level is
        // switched on.
        world.frame();
    }
}

// Each piece of ground is drawn by its terrain renderer in pictures, along the very line the
// wheels ride; its mesh renderer is kept, undrawn, for the 3D collider a crash lands on. The end
// pages' camera looks down past the ground's foot: the drawn ground reaches far below the ridden
// ground.
TEST_F(LevelsPrefab, EveryGroundPieceIsDrawnInPicturesOnItsRidingLine) {
    buildAll();
    for (std::size_t i = 0; i < levels->childCount(); ++i) {
        Object& ground = *levels->child(i).findChild("Ground");
        for (std::size_t p = 0; p < ground.childCount(); ++p) {
            Object& piece = ground.child(p);
            SCOPED_TRACE(levels->child(i).name() + " " + piece.name());
            auto* terrain = piece.getComponent<engine::TerrainRenderer>();
            auto* mesh = piece.getComponent<engine::MeshRenderer>();
            ASSERT_TRUE(terrain && mesh);
            EXPECT_TRUE(terrain->face && terrain->top);
            EXPECT_FALSE(mesh->enabled());
            // The riding line is the edge collider on the piece's first child, the same object the
            // ball test finds under the start point.
            const std::vector<engine::Vec2>& line =
                piece.child(0).getComponent<engine::EdgeCollider2D>()->points();
            // Points are matched as exact float pairs, so a drawn point must be a copy of a ridden
            // one, not merely close to it. The drawn surface may skip ridden points, which is why
            // its two ends are compared separately below.
            std::set<std::pair<float, float>> ridden;
            float lowest = 1e9f;
            for (engine::Vec2 q : line) ridden.insert({q.x, q.y}), lowest = std::min(lowest, q.y);
            ASSERT_GE(terrain->surface.size(), 2u);
            for (engine::Vec2 q : terrain->surface)
                EXPECT_TRUE(ridden.count({q.x, q.y})) << "drawn at " << q.x;
            EXPECT_EQ(terrain->surface.front().x, line.front().x);
            EXPECT_EQ(terrain->surface.back().x, line.back().x);
            // Pieces whose name begins with "Bridge" are let off the deep foot. For the others, a
            // lowest ridden point of -3 needs a bottom at -53 or lower.
            if (piece.name().rfind("Bridge", 0) != 0) {
                EXPECT_LE(terrain->bottom, lowest - 50) << "its foot";
            }
        }
    }
}

// The start and finish cameras look along the track from beside it, far down it and past its
// edges: the low hills behind reach on well beyond both ends and deep below the ground, so those
// cameras never see where they stop.
TEST_F(LevelsPrefab, TheLowHillsRunOnFarPastBothEndsAndBelowTheTrack) {
    buildAll();
    for (std::size_t i = 0; i < levels->childCount(); ++i) {
        Object& level = levels->child(i);
        SCOPED_TRACE(level.name());
        const float start = level.child(0).transform().position().x;
        const float finish = level.findChild("Finish")->transform().position().x;
        float lowest = 1e9f;
        // Finds the lowest drawn ground point of the whole level, as the hills must reach below
        // the deepest piece and not just the ground at the ends.
        for (const engine::TerrainRenderer* ground : level.getComponentsInChildren<engine::TerrainRenderer>())
            for (engine::Vec2 q : ground->surface) lowest = std::min(lowest, q.y);
        Object* hills = level.findChild("Environment/FarHills");
        ASSERT_NE(hills, nullptr);
        float left = 1e9f, right = -1e9f, bottom = 1e9f;
        for (engine::Vec2 q : hills->getComponent<engine::MeshRenderer>()->outline) {
            left = std::min(left, q.x);
            right = std::max(right, q.x);
            bottom = std::min(bottom, q.y);
        }
        // Taking the smaller and larger of the two ends covers the reversed levels, where the
        // finish lies left of the start. With a start at 0 and a finish at -300, the hills must
        // pass -800 on the left and 500 on the right.
        EXPECT_LT(left, std::min(start, finish) - 500);
        EXPECT_GT(right, std::max(start, finish) + 500);
        EXPECT_LT(bottom, lowest - 100);
    }
}

// Trees stand on the drawn ground, and clear of the finish, which the end pages' camera looks at
// from beside the track.
TEST_F(LevelsPrefab, EveryTreeStandsOnTheDrawnGroundClearOfTheFinish) {
    engine::Physics2D& physics = *world.engine().find<engine::Physics2D>();
    for (std::size_t i = 0; i < levels->childCount(); ++i) {
        Object& level = levels->child(i);
        SCOPED_TRACE(level.name());
        level.setActive(true);
        world.frame();  // colliders join the world
        // The depth of the first ground piece stands for the whole level's ground.
        const float groundDepth =
            level.findChild("Ground")->child(0).getComponent<engine::MeshRenderer>()->size.z;
        int trees = 0;
        for (std::size_t t = 0; t < level.findChild("Environment")->childCount(); ++t) {
            Object& tree = level.findChild("Environment")->child(t);
            // Environment holds other scenery too, such as FarHills, so trees are picked by name.
            if (tree.name() != "Tree") continue;
            ++trees;
            const engine::Vec3 base = tree.transform().position();
            // The trunk's half depth is added so that its sides, not just its centre line, stay on
            // the ground: with ground 6 deep, a tree may stand at most 2.8 from the middle.
            const float trunkHalfDepth = 0.2f;
            // Within the ground's depth, and at its surface.
            EXPECT_LE(std::fabs(base.z) + trunkHalfDepth, groundDepth / 2) << "tree at x " << base.x;
            // The ray starts 1 above the tree's base and ends 1 below it, so it finds ground that
            // is slightly too high as well as too low; the hit must then lie within 0.05 of the
            // base.
            auto hit = physics.raycast({base.x, base.y + 1}, {0, -1}, 2);
            ASSERT_TRUE(hit) << "no ground under the tree at x " << base.x;
            EXPECT_NEAR(hit->point.y, base.y, 0.05f) << "tree at x " << base.x;
            EXPECT_GT(std::fabs(base.x - level.findChild("Finish")->transform().position().x), 6)
                << "tree at x " << base.x << " by the finish";
        }
        // Without a minimum of four trees, a level with none would pass the checks in the loop
        // untested.
        EXPECT_GT(trees, 3);
        level.setActive(false);
        world.frame();
    }
}

}  // namespace
