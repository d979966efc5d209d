/*
 * Checks the props that parse into `levers`, from JSON text to built scene objects. The first
 * tests look at the parsed fields and the exact error messages; the later ones pass the design
 * through TrackBuilder's prefab and inspect the objects made from it. One of these walks the level
 * files on disk, the other builds the same track in both ride directions and compares the mirrored
 * result. All inline tracks share one layout, so positions in the cases can be read against its
 * gap from 40 to 44.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/data/data.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/render.h"
#include "game_world.h"
#include "objects/lever_object.h"
#include "objects/loop_gate.h"
#include "tracks/track_builder.h"
#include "tracks/track_design.h"

namespace {

using game::LeverProp;
using game::TrackDesign;

/// A 100 long track: flat to 40, a 4 wide gap, flat again; `props` is the file's props list.
std::string track(const std::string& props, int direction = 1) {
    return R"({"level": 2, "theme": "desert", "direction": )" + std::to_string(direction) +
           R"(, "pieces": [{"type": "flat", "length": 40}, {"type": "gap", "length": 4},
                          {"type": "flat", "length": 56}], "props": [)" +
           props + "]}";
}

// Wool stays in `props` while the other four go to `levers`. Fields left out take defaults: a
// lever starts at 90 degrees, a hammer hangs at 4.5 and a lift rises 3.
TEST(LeverProps, ReadWithTheirFieldsAndDefaults) {
    const TrackDesign d = TrackDesign::parse(track(R"({"type": "wool", "at": 10},
                 {"type": "lever", "at": 20, "part": 39.8, "length": 4.5, "to": -5, "delay": 0.5},
                 {"type": "hammer", "at": 50},
                 {"type": "lift", "at": 60, "wait": true},
                 {"type": "switches", "at": 65, "second": 70, "gate": 80})"),
                                             "t.json");
    ASSERT_EQ(d.props.size(), 1u) << "the other props stay where they were";
    ASSERT_EQ(d.levers.size(), 4u);
    const LeverProp& lever = d.levers[0];
    EXPECT_EQ(lever.kind, LeverProp::Kind::Lever);
    // The place keeps the index in the file's list, not the one in `levers`: this is levers[0] but
    // props[1], because the wool comes first. Error messages name props the same way.
    EXPECT_EQ(lever.place, "props[1]");
    EXPECT_FLOAT_EQ(lever.part, 39.8f);
    EXPECT_FLOAT_EQ(lever.from, 90);
    EXPECT_FLOAT_EQ(lever.to, -5);
    EXPECT_FLOAT_EQ(lever.delay, 0.5f);
    EXPECT_FLOAT_EQ(d.levers[1].part, 56) << "the crusher stands 6 past its trigger";
    EXPECT_FLOAT_EQ(d.levers[1].high, 4.5f);
    EXPECT_TRUE(d.levers[2].wait);
    EXPECT_FLOAT_EQ(d.levers[2].rise, 3);
    EXPECT_FLOAT_EQ(d.levers[3].gate, 80);
}

TEST(LeverProps, BadPropsNameTheFileThePropAndTheField) {
    struct Case {
        const char* props;
        const char* message;
    };
    // With ground from 0 to 40 and 44 to 100, a part at 42 hangs over the gap. A hammer prop
    // triggered at 36 fails through its default, 36 + 6 = 42, so the error names the hammer field
    // although the file never gave it. A loop at 38 reaches past 40 even with the smallest radius,
    // 2.5. The booster at 99 lies beyond the default finish, 4 before the end at 96.
    const Case cases[] = {
        {R"({"type": "lever", "at": 20})", "t.json: props[0].part: missing"},
        {R"({"type": "lever", "at": 20, "part": 42})", "t.json: props[0].part: stands over no ground"},
        {R"({"type": "lever", "at": 20, "part": 30, "length": 20})",
         "t.json: props[0].length: must lie between 1 and 12"},
        {R"({"type": "lever", "at": 20, "part": 30, "spin": 2})", "t.json: props[0].spin: unknown field"},
        {R"({"type": "falling", "at": 43, "width": 4})", "t.json: props[0].at: stands over no ground"},
        {R"({"type": "hammer", "at": 20, "high": 2, "low": 1.5})",
         "t.json: props[0].low: must lie at least 1 below high"},
        {R"({"type": "hammer", "at": 36})", "t.json: props[0].hammer: stands over no ground"},
        {R"({"type": "hammer", "at": 20, "hammer": 120})",
         "t.json: props[0].hammer: must lie between the start and the finish"},
        {R"({"type": "loop", "at": 38})",
         "t.json: props[0].at: a loop needs flat ground one radius either side"},
        {R"({"type": "loop", "at": 20, "radius": 1})", "t.json: props[0].radius: must lie between 2.5 and 8"},
        {R"({"type": "switches", "at": 20, "second": 30})", "t.json: props[0].gate: missing"},
        {R"({"type": "switches", "at": 20, "second": 30, "gate": 29.5})",
         "t.json: props[0].second: must lie at least 1 before the gate"},
        {R"({"type": "switches", "at": 10, "second": 12, "gate": 20}, {"type": "switches", "at": 50, "second": 52, "gate": 60})",
         "t.json: props[1].type: a level has at most one switch pair"},
        {R"({"type": "lift", "at": 20, "wait": "yes"})", "t.json: props[0].wait: must be true or false"},
        {R"({"type": "cubes", "at": 20, "count": 9})", "t.json: props[0].count: must lie between 1 and 6"},
        {R"({"type": "booster", "at": 99})",
         "t.json: props[0].at: must lie between the start and the finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.props);
        try {
            TrackDesign::parse(track(c.props), "t.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // The whole message is compared, so changing a word of it in the parser means changing
            // it here too.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

/// Every test level loads, builds and resolves its references, with the props it was made for.
TEST(LeverProps, TestLevelsLoadWithEveryReferenceResolved) {
    fixtures::GameWorld world;
    engine::Engine& e = world.engine();
    const game::TrackBuilder builder({});
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(RIDGELINE_CONTENT_DIR) / "levels" / "test")) {
        SCOPED_TRACE(entry.path().string());
        const TrackDesign d = TrackDesign::load(entry.path());
        // The moving props' test levels (bridge, rotator, scaler, block) have tests of their own.
        if (d.levers.empty()) continue;
        ++files;
        // Each of these level files carries a single lever prop, which lets the checks below treat
        // whatever stands under Levers as that prop's objects.
        ASSERT_EQ(d.levers.size(), 1u);
        // Local to the loop body, so each level is built into its own scene and that scene is gone
        // before the next file.
        engine::Scene scene(e, "t", -1);
        engine::Object& level =
            engine::buildPrefabFromJson(e, builder.levelPrefab(d), entry.path().string(), scene);
        engine::Object* props = level.findChild("Levers");
        ASSERT_NE(props, nullptr);
        ASSERT_EQ(props->childCount(), 1u);
        std::vector<LeverObject*> levers = props->getComponentsInChildren<LeverObject>(true);
        // A prop has to bring at least one LeverObject or, as a loop may, a LoopGate; finding
        // neither means that it built nothing that works.
        EXPECT_FALSE(levers.empty() && !props->getComponentInChildren<LoopGate>(true));
        for (LeverObject* l : levers) {
            // Materials named by the file are the content's.
            if (l->BtnMaterial) {
                // Compares pointers: the reference must resolve to the loaded asset itself, not to
                // an equal copy.
                EXPECT_EQ(l->BtnMaterial, e.assets().find<engine::Material>("ButtonPressed"));
            }
            // These three kinds work without a target. The comparison below goes both ways, so a
            // missing target fails for the others and an unexpected one fails for these.
            const bool needsTarget = l->ObjType != MyEnum::spinCircle && l->ObjType != MyEnum::booster &&
                                     l->ObjType != MyEnum::cubesSnd;
            EXPECT_EQ(static_cast<bool>(l->TargetObj), needsTarget) << static_cast<int>(l->ObjType);
        }
    }
    // Keeps the loop from passing with nothing checked, for instance when the levels are skipped
    // for having no levers. Adding or removing a level with a lever prop means updating this
    // number.
    EXPECT_EQ(files, 8);
}

TEST(LeverProps, MirroredTracksTurnAndPlacePropsTheOtherWay) {
    fixtures::GameWorld world;
    engine::Engine& e = world.engine();
    const game::TrackBuilder builder({});
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        const TrackDesign d =
            TrackDesign::parse(track(R"({"type": "lever", "at": 20, "part": 39.8, "from": 80, "to": 10},
                     {"type": "loop", "at": 70, "radius": 3})",
                                     direction),
                               "t.json");
        engine::Scene scene(e, "t", -1);
        engine::Object& level = engine::buildPrefabFromJson(e, builder.levelPrefab(d), "t.json", scene);
        // Built objects are numbered from 1 in prop order, so the lever is TurningPart1 and the
        // loop Loop2. Swapping the props in the text above would break these paths.
        engine::Object& arm = *level.findChild("Levers/TurningPart1/Arm");
        EXPECT_NEAR(arm.transform().position().x, 39.8f * static_cast<float>(direction), 1e-3f);
        // Mirroring left to right turns an angle a into 180 - a: the start of 80 becomes 100, and
        // the end of 10 becomes 170 in the check that follows. The x position just changes sign.
        EXPECT_NEAR(arm.transform().eulerAngles().z, direction > 0 ? 80 : 100, 1e-3f);
        auto* turn = level.findChild("Levers/TurningPart1/Trigger")->getComponent<LeverObject>();
        EXPECT_NEAR(turn->RotPos.z, direction > 0 ? 10 : 170, 1e-3f) << "the plank falls toward the ride";
        // The entry arc starts at the loop's bottom and climbs away in the ride direction, with the
        // inside of the loop on its solid (left) side.
        const auto& entry =
            level.findChild("Levers/Loop2/EntryArc/Edge")->getComponent<engine::EdgeCollider2D>()->points();
        // Stops the test before the indexing below, which reaches for the second point from either
        // end.
        ASSERT_GE(entry.size(), 3u);
        // On the mirrored track the points are listed in the opposite sense, so the bottom of the
        // loop is the last one. Without that reversal the solid side would come out on the outside
        // of the loop.
        const engine::Vec2 bottom = direction > 0 ? entry.front() : entry.back();
        const engine::Vec2 next = direction > 0 ? entry[1] : entry[entry.size() - 2];
        EXPECT_NEAR(bottom.x, 70.0f * static_cast<float>(direction), 1e-3f);
        EXPECT_GT((next.x - bottom.x) * static_cast<float>(direction), 0);
        const engine::Vec2 a = entry[0], b = entry[1];
        const engine::Vec2 centre{70.0f * static_cast<float>(direction), 3};
        // The cross product of the edge's first segment with the line to the centre, positive when
        // the centre is on the left. Riding forward, a is the bottom at (70, 0) and the centre
        // (70, 3), so the value is 3 times the segment's step in x, which is above 0.
        const float side = (b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x);
        EXPECT_GT(side, 0) << "the centre lies to the left of the edge's direction";
    }
}

}  // namespace
