/*
 * Checks moving track props from JSON text to running physics. The first tests parse a small
 * inline track and compare the resulting fields or the exact error text, and one tests the
 * bridge's layout arithmetic alone. The rest load a level file into a fresh engine, find the prop
 * by name under the level and advance time before measuring. Order matters there: a starting pose
 * is recorded before the run that should, or should not, change it. Distances, angles and sleep
 * states are therefore judged after whole simulated stretches, with tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/tween/tween.h"
#include "game_world.h"
#include "objects/bridge_generator.h"
#include "objects/collision_converter.h"
#include "objects/rotator.h"
#include "objects/scale_obj.h"
#include "test_track.h"
#include "tracks/track_design.h"
#include "tracks/track_motion.h"

namespace {

using engine::Object;
using game::MotionProp;
using game::TrackDesign;

/// A track of flat 20, a 10 gap, flat 40, with these props.
std::string track(const std::string& props) {
    // The literal leaves the props array open, so `props` is bare objects separated by commas, or
    // nothing. The gap spans 20 to 30 and the track ends at 70, which decides the valid `at`
    // values in the tests below.
    return R"({"level": 3, "theme": "meadow", "pieces": [{"type": "flat", "length": 20},
              {"type": "gap", "length": 10}, {"type": "flat", "length": 40}], "props": [)" +
           props + "]}";
}

TEST(MotionProps, ReadsEveryKindWithItsFieldsAndDefaults) {
    TrackDesign d =
        TrackDesign::parse(track(R"({"type": "wool", "at": 5}, {"type": "hangingbridge", "at": 20},
                 {"type": "rotator", "at": 40, "speed": -2, "delay": 1.5},
                 {"type": "rotator", "at": 45, "look": "finish"},
                 {"type": "scaler", "at": 8, "ease": "easeOutBack", "loop": "loop"},
                 {"type": "scaler", "at": 25, "bob": true, "y": 2},
                 {"type": "block", "at": 50, "height": 1.2})"),
                           "t.json");
    EXPECT_EQ(d.props.size(), 1u) << "the plain props stay where they were";
    // An assertion that stops the test, because the indexing below needs all six entries. Motions
    // keep the order of the JSON list with the wool left out.
    ASSERT_EQ(d.motions.size(), 6u);
    const MotionProp& bridge = d.motions[0];
    EXPECT_EQ(bridge.kind, MotionProp::Kind::HangingBridge);
    // The place counts entries as written in the file, wool included, so the first motion is
    // `props[1]`. Error messages can then point at the right entry.
    EXPECT_EQ(bridge.place, "props[1]");
    EXPECT_FLOAT_EQ(bridge.sag, 0.02f);
    EXPECT_FLOAT_EQ(d.motions[1].speed, -2);
    EXPECT_FLOAT_EQ(d.motions[1].delay, 1.5f);
    EXPECT_FLOAT_EQ(d.motions[1].length, 5);
    EXPECT_EQ(d.motions[2].look, "finish");
    EXPECT_EQ(d.motions[3].ease, "easeOutBack");
    EXPECT_EQ(d.motions[3].loop, "loop");
    // The default `x` of a scaler depends on `bob`: a pulsing sign gets 0.9, while the bobbing
    // platform below gets 0 and moves only by its `y`.
    EXPECT_FLOAT_EQ(d.motions[3].x, 0.9f);
    EXPECT_TRUE(d.motions[4].bob);
    EXPECT_FLOAT_EQ(d.motions[4].x, 0);
    EXPECT_FLOAT_EQ(d.motions[4].y, 2);
    EXPECT_FLOAT_EQ(d.motions[5].width, 1.6f);
    EXPECT_FLOAT_EQ(d.motions[5].height, 1.2f);
}

TEST(MotionProps, BadPropsNameTheFileThePropAndTheField) {
    struct Case {
        std::string props, message;
    };
    // Positions are judged against the gap from 20 to 30: 15 is not its beginning, 25 is over it,
    // and 90 is past the end at 70. The block at 19.5 is centred on neither edge nor gap, yet it
    // is refused, so ground under that single point is not enough.
    const Case cases[] = {
        {R"({"type": "hangingbridge", "at": 15})", "t.json: props[0].at: must be where a gap begins"},
        {R"({"type": "hangingbridge", "at": 20}, {"type": "hangingbridge", "at": 20})",
         "t.json: props[1].at: that gap already has a bridge"},
        {R"({"type": "hangingbridge", "at": 20, "sag": 0.5})",
         "t.json: props[0].sag: must lie between 0.01 and 0.2"},
        {R"({"type": "hangingbridge", "at": 20, "length": 4})", "t.json: props[0].length: unknown field"},
        {R"({"type": "rotator", "at": 25})", "t.json: props[0].at: a rotator stands on ground"},
        {R"({"type": "rotator", "at": 40, "look": "bike"})",
         "t.json: props[0].look: must be \"start\" or \"finish\""},
        {R"({"type": "rotator", "at": 40, "look": "finish", "speed": 2})",
         "t.json: props[0].speed: a lamp that looks does not turn"},
        {R"({"type": "scaler", "at": 40, "ease": "wobbly"})",
         "t.json: props[0].ease: unknown ease \"wobbly\""},
        {R"({"type": "scaler", "at": 40, "loop": "forever"})",
         "t.json: props[0].loop: unknown loop \"forever\""},
        {R"({"type": "scaler", "at": 40, "width": 2})",
         "t.json: props[0].width: only a bobbing platform has one"},
        {R"({"type": "scaler", "at": 40, "bob": "yes"})", "t.json: props[0].bob: must be true or false"},
        {R"({"type": "scaler", "at": 40, "x": 0})", "t.json: props[0].x: must lie between 0.05 and 5"},
        {R"({"type": "scaler", "at": 25})", "t.json: props[0].at: a sign stands on ground"},
        {R"({"type": "block", "at": 19.5})", "t.json: props[0].at: a block stands on ground"},
        {R"({"type": "block", "at": 40, "height": 3})",
         "t.json: props[0].height: must lie between 0.2 and 2.5"},
        {R"({"type": "block", "at": 90})", "t.json: props[0].at: must lie between the start and the finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.props);
        try {
            TrackDesign::parse(track(c.props), "t.json");
            // Records the failure without leaving the function, so the remaining cases still run.
            // The trace above tells which props were accepted.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(MotionProps, BridgeChainIsLongerThanItsGapAndItsPlanksNarrowerThanTheirLinks) {
    // The two sags are the limits the parser accepts, so each span is tried at both its tautest
    // and its slackest.
    for (float span : {3.0f, 7.5f, 10.0f, 30.0f}) {
        for (float sag : {0.01f, 0.2f}) {
            SCOPED_TRACE("span " + std::to_string(span) + " sag " + std::to_string(sag));
            auto L = game::BridgeLayout::across(span, sag);
            const float gap = game::BridgeLayout::kRimGap;
            // Planks times link length gives the whole chain. It must equal the span less a rim
            // gap at each end, stretched by the sag: a span of 10 with sag 0.2 needs (10 - 2 *
            // gap) * 1.2.
            EXPECT_NEAR(2 * L.half * static_cast<float>(L.planks), (span - 2 * gap) * (1 + sag), 1e-3);
            // A link is `2 * half` long, so a narrower plank leaves a space before its neighbour.
            EXPECT_LT(L.width, 2 * L.half) << "hung planks do not overlap";
            EXPECT_LE(L.width, L.spaces) << "nor do they as the generator lays them";
        }
    }
}

/// Each test level, built as the game builds its levels.
class TestLevels : public ::testing::Test {
protected:
    // Opens a new scene before loading, so the level does not share one with what was there
    // before. The name serves both as scene name and as the stem for finding the level file.
    Object& load(const char* name) {
        world.engine().newScene(name);
        return fixtures::loadTestTrack(world.engine(), fixtures::testLevelFile(name));
    }
    static Object& motion(Object& level, const char* name) {
        Object* found = level.findChild("Motion")->findChild(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // GoogleTest builds a new fixture for each test, so no level or simulated time carries over
    // between them.
    fixtures::GameWorld world;
};

TEST_F(TestLevels, HangingBridgeHangsItsPlanksBetweenItsRimsOnATrackRiddenEitherWay) {
    // The same level mirrored: its gap lies from x = -26 to -16.
    std::ifstream in(fixtures::testLevelFile("hanging_bridge"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Inserted right after the opening brace as the first field. The trailing comma relies on the
    // level file having at least one field of its own.
    text.insert(text.find('{') + 1, "\"direction\": -1, ");
    const auto mirrored = std::filesystem::path(::testing::TempDir()) / "hanging_bridge_mirrored.json";
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before the loop loads the file.
    std::ofstream(mirrored) << text;

    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        world.engine().newScene("bridge");
        Object& level = fixtures::loadTestTrack(
            world.engine(), direction > 0 ? fixtures::testLevelFile("hanging_bridge") : mirrored);
        Object& bridge = motion(level, "HangingBridge");
        auto* generator = bridge.getComponent<bridgegenrator>();
        ASSERT_NE(generator, nullptr);
        // Collected afresh on each call, since planks may be switched off and only active ones
        // count as part of the deck.
        auto planks = [&] {
            std::vector<const Object*> live;
            for (std::size_t i = 0; i < bridge.childCount(); ++i)
                if (bridge.child(i).name() == "Plank" && bridge.child(i).activeSelf())
                    live.push_back(&bridge.child(i));
            return live;
        };
        EXPECT_EQ(planks().size(), static_cast<std::size_t>(generator->BridgeLength - 1));
        world.run(3);
        float lowest = 0;
        for (const Object* plank : planks()) {
            engine::Vec3 at = plank->transform().position();
            // Multiplying by the direction folds the mirrored level onto the plain one: a plank at
            // x = -20 with direction -1 is tested as 20, so one pair of limits serves both.
            EXPECT_GT(at.x * direction, 16);
            EXPECT_LT(at.x * direction, 26);
            lowest = std::min(lowest, at.y);
        }
        EXPECT_LT(lowest, -0.3f) << "it sags";
        EXPECT_GT(lowest, -2) << "and holds";
    }
}

TEST_F(TestLevels, HangingBridgeLeftAloneComesToRestAndSleeps) {
    Object& bridge = motion(load("hanging_bridge"), "HangingBridge");
    world.run(15);
    int planks = 0;
    for (const auto* body : bridge.getComponentsInChildren<engine::Rigidbody2D>()) {
        if (body->object().name() != "Plank") continue;
        ++planks;
        EXPECT_TRUE(body->sleeping()) << "a swinging deck costs every step";
    }
    // Without this the loop would pass unnoticed if no body were named "Plank".
    EXPECT_GT(planks, 0);
}

TEST_F(TestLevels, HangingBridgeIsHungAtRestBetweenItsRimsAndSleepsWithinTwoSeconds) {
    Object& bridge = motion(load("hanging_bridge"), "HangingBridge");
    std::vector<const engine::Rigidbody2D*> planks;
    for (const auto* body : bridge.getComponentsInChildren<engine::Rigidbody2D>())
        if (body->object().name() == "Plank") planks.push_back(body);
    // Must stop the test when it fails, as `planks[0]` is read below for the width.
    ASSERT_GT(planks.size(), 2u);
    world.frame();
    // The gap runs from x = 16 to 26; a plank's far corner reaches half its width out.
    const float halfWidth = 0.5f * planks[0]->object().getComponent<engine::BoxCollider2D>()->size().x;
    for (const auto* plank : planks) {
        const engine::Vec3 at = plank->object().transform().position();
        EXPECT_GT(at.x - halfWidth, 16) << "clear of the near rim";
        EXPECT_LT(at.x + halfWidth, 26) << "clear of the far rim";
        EXPECT_LT(at.y, 0) << "hung below the rims";
    }
    // Positions are copied in the order of `planks`, so the same index pairs each plank with where
    // it hung before the run.
    std::vector<engine::Vec3> hung;
    for (const auto* plank : planks) hung.push_back(plank->object().transform().position());
    world.run(2);
    for (std::size_t i = 0; i < planks.size(); ++i) {
        EXPECT_TRUE(planks[i]->sleeping()) << i;
        const engine::Vec3 moved = planks[i]->object().transform().position() - hung[i];
        EXPECT_LT(std::hypot(moved.x, moved.y), 0.05f) << "plank " << i << " was hung where it rests";
    }
}

TEST_F(TestLevels, FallingBlockDropsClearOfTheRimsOfItsChasm) {
    Object& level = load("falling");
    Object* props = level.findChild("Levers");
    ASSERT_NE(props, nullptr);
    Object* block = nullptr;
    // Stops at the first child that holds a "Block"; the others need not have one.
    for (std::size_t i = 0; i < props->childCount() && !block; ++i)
        block = props->child(i).findChild("Block");
    ASSERT_NE(block, nullptr);
    world.run(0.5);
    const float laid = block->transform().position().y;
    // Half a second of free fall at 9.81 covers about 1.2, so the 0.8 demanded below leaves room
    // for stepping but not for a block caught on a rim.
    block->getComponent<engine::Rigidbody3D>()->isKinematic = false;  // as the vehicle's touch does
    world.run(0.5);
    EXPECT_LT(block->transform().position().y, laid - 0.8f) << "it falls freely, wedged nowhere";
}

TEST_F(TestLevels, RotatorTurnsItsBarAfterItsDelayAndTheLampFacesTheFinish) {
    Object& level = load("rotator");
    Object& hub = *motion(level, "Rotator").findChild("Hub");
    auto* body = hub.getComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    world.run(0.5);
    EXPECT_NEAR(hub.transform().eulerAngles().z, 0, 1e-3) << "waits for its delay";
    // By now 1.5 seconds have passed in all, so the check below needs the delay to have ended
    // early enough for a turn of more than 10 degrees.
    world.run(1);
    EXPECT_GT(hub.transform().eulerAngles().z, 10);
    EXPECT_NEAR(body->rotation(), hub.transform().eulerAngles().z, 3) << "its 2D bar turns with it";

    Object& head = *motion(level, "Lamp").findChild("Head");
    engine::Vec3 toFinish = level.findChild("Finish")->transform().position() - head.transform().position();
    engine::Vec3 forward = head.transform().forward();
    // The dot product divided by the distance is the cosine of the angle between the two
    // directions, given a forward of unit length. Above 0.999 means within about 2.6 degrees.
    EXPECT_GT((forward.x * toFinish.x + forward.y * toFinish.y + forward.z * toFinish.z) / toFinish.length(),
              0.999f);
}

TEST_F(TestLevels, ScalerPulsesItsSignAndCarriesAPlatformUpAndDown) {
    Object& level = load("scaler");
    Object& board = *motion(level, "Sign").findChild("Board");
    Object& platform = motion(level, "Platform");
    const float place = -0.2f;  // level with the gap's edge: its 0.4 thick top at the ground's height
    EXPECT_TRUE(world.engine().find<engine::Tweens>()->isTweening(board));
    world.frame();
    EXPECT_NEAR(board.transform().localScale().x, 0.9f, 0.05f);
    EXPECT_NEAR(platform.transform().position().y, place - 1.5f, 0.05f) << "starts 1.5 below its place";

    Object& ball = world.engine().activeScene().createObject("Ball");
    // Rests the ball on the platform: half the 0.4 thickness plus the ball's radius of 0.4 puts
    // its centre 0.6 above the platform's. It starts at -0.2 - 1.5 + 0.6 = -1.1 and should end
    // near 0.4.
    ball.transform().setPosition({20, place - 1.5f + 0.6f, 0});
    ball.addComponent<engine::CircleCollider2D>().setRadius(0.4f);
    ball.addComponent<engine::Rigidbody2D>();
    world.run(1.9);
    EXPECT_NEAR(platform.transform().position().y, place, 0.1f) << "up at its place after one pass";
    EXPECT_NEAR(ball.transform().position().y, place + 0.6f, 0.1f) << "and it carried the ball up";
}

TEST_F(TestLevels, BlockSwitchesToItsMeshForTheCrash) {
    Object& block = motion(load("block"), "Block");
    auto* converter = block.getComponent<CollisionConverter>();
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->PCollisers.size(), 1u);
    EXPECT_EQ(converter->MColliders.size(), 1u);
    EXPECT_FALSE(converter->PCollisers[0]->isTrigger()) << "solid: the bike rides over it";
    // Called directly, so the switch is tested without staging a crash. The 2D side goes off
    // through its whole object, while the mesh side is judged by the collider's own enabled flag.
    converter->ConvertCollisionTo3D();
    EXPECT_FALSE(converter->PCollisers[0]->object().activeSelf());
    EXPECT_TRUE(converter->MColliders[0]->enabled());
}

}  // namespace
