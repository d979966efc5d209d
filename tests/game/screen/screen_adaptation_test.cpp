/*
 * Checks how a layout drawn for one screen shape is stretched to another. The factor is the
 * screen's width-to-height ratio divided by the design's, and waking a UIResolutionSet publishes
 * it in the static Multiplier and corrects the listed entries. An entry's value becomes value ×
 * (factor − Multiply), while adjustToScreen multiplies by the published factor when its object is
 * enabled. Cases therefore set the screen size, build camera, targets and entries, and call
 * measure() last. Because the factor is static, it has to be reset before each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render.h"
#include "game_world.h"
#include "screen/adjust_to_screen.h"
#include "screen/object_custom.h"
#include "screen/ui_resolution_set.h"

namespace {

using engine::Vec3;

// A hand-built scene with a screen of a chosen size and an orthographic camera tagged
// "MainCamera". The UIResolutionSet is added asleep, given its fields, then woken, as a scene
// file would do it.
class ScreenAdaptation : public ::testing::Test {
protected:
    // A ratio of two sizes is positive, so −7 can't come from a measurement: a case that still
    // reads it knows that nothing was published.
    void SetUp() override {
        // The factor is class-wide and outlives scenes: start every case from a known value.
        UIResolutionSet::Multiplier = -7;
        UIResolutionSet::isDefaultResolution = false;
        scene_ = &world_.engine().newScene("screen");
    }

    // Call it before measure(), since the size is read while the set wakes.
    void screen(int width, int height) {
        world_.engine().find<engine::Render>()->setScreenSize(width, height);
    }

    // With the default tag the set finds this camera by itself; a camera with another tag has to
    // be handed to measure().
    engine::Camera& camera(bool orthographic = true, std::string tag = "MainCamera") {
        engine::Object& o = scene_->createObject("Cam");
        o.setTag(std::move(tag));
        auto& cam = o.addComponent<engine::Camera>();
        cam.orthographic = orthographic;
        return cam;
    }

    engine::Object& thing(Vec3 position, Vec3 scale = {1, 1, 1}, Vec3 euler = {}) {
        engine::Object& o = scene_->createObject("Thing" + std::to_string(++count_));
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        o.transform().setLocalEulerAngles(euler);
        return o;
    }

    // The entry sits on a holder of its own and only points at its target, which may be null to
    // test an entry without an object.
    ObjectCustom& entry(engine::Object* target, TransformProperty property, Direction direction,
                        float multiply) {
        engine::Object& holder = scene_->createObject("Entry" + std::to_string(++count_));
        auto& e = holder.addComponent<ObjectCustom>();
        e.MainObject = target;
        e.transformPropery = property;
        e.direction = direction;
        e.Multiply = multiply;
        return e;
    }

    // The entries are corrected inside this call, when the object is switched on, so a case can
    // check the results at once without running a frame. Fields set after it returns would come
    // too late for the measurement.
    UIResolutionSet& measure(engine::Vec2 design, const std::vector<ObjectCustom*>& entries,
                             engine::Camera* uiCamera = nullptr) {
        engine::Object& o = scene_->createObject("UIRes");
        o.setActive(false);
        auto& set = o.addComponent<UIResolutionSet>();
        set.DefaultRes = design;
        set.UICamera = uiCamera;
        for (ObjectCustom* e : entries) set.UIObjects.push_back(e);
        o.setActive(true);
        return set;
    }

    fixtures::GameWorld world_;
    // Not owned. A case that opens further scenes must point it at the new one, because the
    // helpers build their objects in it.
    engine::Scene* scene_ = nullptr;
    // Shared by thing() and entry(), so no two of their objects get the same number.
    int count_ = 0;
};

TEST_F(ScreenAdaptation, PositionEntriesStretchAndTakeBackByTheirFactor) {
    screen(1250, 500);  // ratio 2.5 against a design ratio of 2
    camera();
    struct Case {
        float multiply;
        float expectedX;
    };
    // Each result is 100 × (1.25 − Multiply): 1 gives 100 × 0.25 = 25 and −1 gives 100 × 2.25 =
    // 225.
    const std::vector<Case> cases = {{0, 125}, {1, 25}, {-1, 225}, {0.5f, 75}};
    std::vector<engine::Object*> things;
    std::vector<ObjectCustom*> entries;
    for (const Case& c : cases) {
        things.push_back(&thing({100, 7, 3}));
        entries.push_back(&entry(things.back(), TransformProperty::POSITION, Direction::X, c.multiply));
    }
    // Opened before the measurement so that the check for an empty log covers it.
    engine::log::Capture log;
    measure({200, 100}, entries);

    EXPECT_FLOAT_EQ(UIResolutionSet::Multiplier, 1.25f);
    EXPECT_FALSE(UIResolutionSet::isDefaultResolution);
    EXPECT_TRUE(log.lines().empty());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Vec3 p = things[i]->transform().position();
        EXPECT_FLOAT_EQ(p.x, cases[i].expectedX) << "Multiply " << cases[i].multiply;
        EXPECT_EQ(p.y, 7);
        EXPECT_EQ(p.z, 3);
    }
}

// The order matters to the result: 1.779 / 1.778 is about 1.00056, while dividing the unrounded
// ratios would give about 1.00049.
TEST_F(ScreenAdaptation, RatiosAreRoundedToThreeDecimalsBeforeTheyAreDivided) {
    screen(1366, 768);  // 1.778645... reads as 1.779; the design 1280 × 720 as 1.778
    // Without the MainCamera tag this camera can't be found by search, so a published factor shows
    // that the one given in UICamera is used.
    engine::Camera& ui = camera(true, "Untagged");
    UIResolutionSet& set = measure({1280, 720}, {}, &ui);
    EXPECT_EQ(set.currentAspect(), 1.779f);
    EXPECT_EQ(set.defaultAspect(), 1.778f);
    EXPECT_EQ(UIResolutionSet::Multiplier, 1.779f / 1.778f);
    EXPECT_EQ(UIResolutionSet::newPosX(10), UIResolutionSet::Multiplier * 10);
    EXPECT_EQ(UIResolutionSet::newScaleValue(-2), UIResolutionSet::Multiplier * -2);
}

TEST_F(ScreenAdaptation, RoundingTakesHalvesToEven) {
    // 0.0625 × 1000 = 62.5 exactly, so only the halves rule decides.
    EXPECT_EQ(game::roundRatio(0.0625f), 0.062f);
    // 187.5 goes up to 188, the even neighbour, where the line above goes down to 62. Together
    // they rule out both always rounding halves up and always cutting them off.
    EXPECT_EQ(game::roundRatio(0.1875f), 0.188f);
    EXPECT_EQ(game::roundRatio(2.5f), 2.5f);
}

// 1280 × 720 and 1920 × 1080 both round to 1.778, so the factor is exactly 1. Multiply is 0.5 to
// make a wrong correction visible: it would turn the scale of 2 into 2 × (1 − 0.5) = 1.
TEST_F(ScreenAdaptation, TheDesignShapeTouchesNoEntryButStillPublishesTheFactor) {
    screen(1280, 720);
    camera();
    engine::Object& target = thing({100, 0, 0}, {2, 2, 2});
    ObjectCustom& e = entry(&target, TransformProperty::SCALE, Direction::XYZ, 0.5f);
    measure({1920, 1080}, {&e});

    EXPECT_EQ(UIResolutionSet::Multiplier, 1);
    EXPECT_TRUE(UIResolutionSet::isDefaultResolution);
    EXPECT_EQ(target.transform().localScale(), (Vec3{2, 2, 2}));

    // An adjustToScreen woken after such a measurement keeps its position and scale too, even with
    // ShouldScale on.
    engine::Object& stretched = thing({100, 5, 0}, {2, 3, 1});
    stretched.setActive(false);
    stretched.addComponent<adjustToScreen>().ShouldScale = true;
    stretched.setActive(true);
    EXPECT_EQ(stretched.transform().position(), (Vec3{100, 5, 0}));
    EXPECT_EQ(stretched.transform().localScale(), (Vec3{2, 3, 1}));
}

// One measurement corrects all the entries, each with its own target; on a shared target the
// corrections would pile up.
TEST_F(ScreenAdaptation, MultiAxisEntriesCorrectEachNamedAxisInTurn) {
    screen(1250, 500);
    camera();
    struct Case {
        Direction direction;
        Vec3 expected;  // from scale (2, 4, 8) with M 1.25 and k 0.5: each named axis × 0.75
    };
    // The last case casts 9 to a direction and expects the scale untouched: a value that names no
    // axis is ignored.
    const std::vector<Case> cases = {
        {Direction::X, {1.5f, 4, 8}},   {Direction::Y, {2, 3, 8}},
        {Direction::Z, {2, 4, 6}},      {Direction::XY, {1.5f, 3, 8}},
        {Direction::YZ, {2, 3, 6}},     {Direction::XZ, {1.5f, 4, 6}},
        {Direction::XYZ, {1.5f, 3, 6}}, {static_cast<Direction>(9), {2, 4, 8}},
    };
    std::vector<engine::Object*> things;
    std::vector<ObjectCustom*> entries;
    for (const Case& c : cases) {
        things.push_back(&thing({}, {2, 4, 8}));
        entries.push_back(&entry(things.back(), TransformProperty::SCALE, c.direction, 0.5f));
    }
    measure({200, 100}, entries);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Vec3 s = things[i]->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, cases[i].expected.x) << "direction " << static_cast<int>(cases[i].direction);
        EXPECT_FLOAT_EQ(s.y, cases[i].expected.y) << "direction " << static_cast<int>(cases[i].direction);
        EXPECT_FLOAT_EQ(s.z, cases[i].expected.z) << "direction " << static_cast<int>(cases[i].direction);
    }
}

// Multiply is 0, so the angle is simply multiplied by the factor: 40 × 1.25 = 50. The second
// target shows that an angle is taken as 340, not as the equal turn of −20.
TEST_F(ScreenAdaptation, RotationEntriesCorrectTheAngleAsItReads) {
    screen(1250, 500);
    camera();
    engine::Object& turned = thing({}, {1, 1, 1}, {0, 0, 40});
    engine::Object& nearlyRound = thing({}, {1, 1, 1}, {0, 0, 340});
    ObjectCustom& a = entry(&turned, TransformProperty::ROTATION, Direction::Z, 0);
    ObjectCustom& b = entry(&nearlyRound, TransformProperty::ROTATION, Direction::Z, 0);
    measure({200, 100}, {&a, &b});
    EXPECT_NEAR(turned.transform().localEulerAngles().z, 50, 1e-3f);
    // 340 × 1.25 = 425, which reads back as 65 (−20 would have given 335).
    EXPECT_NEAR(nearlyRound.transform().localEulerAngles().z, 65, 1e-3f);
}

TEST_F(ScreenAdaptation, AdjustToScreenStretchesPositionAndTheScaleItIsAskedFor) {
    // Set by hand, with no camera or UIResolutionSet in the scene: the component needs only the
    // static factor.
    UIResolutionSet::Multiplier = 1.25f;
    struct Case {
        bool shouldScale, scalexy;
        Vec3 expectedScale;
    };
    // ShouldScale stretches x alone and scalexy stretches x and y, so 2 becomes 2.5 and 4 becomes
    // 5. With both on, ShouldScale wins and y stays 4.
    const std::vector<Case> cases = {{false, false, {2, 4, 8}},
                                     {true, false, {2.5f, 4, 8}},
                                     {false, true, {2.5f, 5, 8}},
                                     {true, true, {2.5f, 4, 8}}};
    for (const Case& c : cases) {
        engine::Object& o = thing({100, 6, 1}, {2, 4, 8});
        o.setActive(false);
        auto& adjust = o.addComponent<adjustToScreen>();
        adjust.ShouldScale = c.shouldScale;
        adjust.scalexy = c.scalexy;
        o.setActive(true);
        // A second enable does not stretch again.
        o.setActive(false);
        // A second stretch would show below as x = 100 × 1.25 × 1.25 = 156.25.
        o.setActive(true);
        EXPECT_EQ(o.transform().position(), (Vec3{125, 6, 1})) << c.shouldScale << c.scalexy;
        EXPECT_EQ(o.transform().localScale(), c.expectedScale) << c.shouldScale << c.scalexy;
    }
}

TEST_F(ScreenAdaptation, NoUsableCameraIsLoggedAndNothingIsPublishedOrCorrected) {
    struct Case {
        const char* name;
        bool withCamera, orthographic;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"no camera", false, true, "No Camera found with the tag MainCamera"},
        {"perspective camera", true, false, "It works for only OrthoGraphic Cameras"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps the objects of the one before out of the camera
        // search.
        scene_ = &world_.engine().newScene(c.name);
        screen(1250, 500);
        // The perspective camera carries the MainCamera tag, so it is found and then refused,
        // which is a different path from finding none.
        if (c.withCamera) camera(c.orthographic);
        engine::Object& target = thing({100, 0, 0});
        ObjectCustom& e = entry(&target, TransformProperty::POSITION, Direction::X, 0);
        engine::log::Capture log;
        measure({200, 100}, {&e});
        EXPECT_TRUE(log.contains(c.line)) << c.name;
        // Exactly one line: the measurement stops at the camera and goes on to no further
        // complaint.
        EXPECT_EQ(log.lines().size(), 1u) << c.name;
        // The second case also relies on the first having left −7 in place, as SetUp runs once for
        // the whole loop.
        EXPECT_EQ(UIResolutionSet::Multiplier, -7) << c.name;
        EXPECT_EQ(target.transform().position().x, 100) << c.name;
    }
}

TEST_F(ScreenAdaptation, AnEntryWithoutAnObjectIsLoggedAndTheRestAreCorrected) {
    screen(1250, 500);
    camera();
    engine::Object& target = thing({100, 0, 0});
    ObjectCustom& empty = entry(nullptr, TransformProperty::POSITION, Direction::X, 0);
    ObjectCustom& good = entry(&target, TransformProperty::POSITION, Direction::X, 0);
    engine::log::Capture log;
    // The empty entry comes first, so a pass that gave up on it would leave the good target at
    // 100.
    measure({200, 100}, {&empty, &good});
    EXPECT_TRUE(log.contains("names no object"));
    EXPECT_FLOAT_EQ(target.transform().position().x, 125);
}

}  // namespace

namespace {

// The scene-file names of the three types, their enums by name and the entry list by path.
TEST(ScreenAdaptationScene, AFileSceneMeasuresBeforeItsObjectsStretch) {
    // There is no fixture here to reset the static, so the test does it itself. A stretch that ran
    // before the measurement would multiply by this −7 and give negative values.
    UIResolutionSet::Multiplier = -7;
    fixtures::GameWorld world(SCREEN_TEST_CONTENT_DIR);
    // The size must be set before the load, because the scene measures while it is being loaded
    // and no frame is run afterwards.
    world.engine().find<engine::Render>()->setScreenSize(1250, 500);
    engine::log::Capture log;
    ASSERT_TRUE(world.engine().loadSceneNow("screen")) << world.engine().failure();
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FLOAT_EQ(UIResolutionSet::Multiplier, 1.25f);
    engine::Scene& scene = world.engine().activeScene();
    const engine::Vec3 panel = scene.findPath("Panel")->transform().position();
    // The panel follows the entry rule with a Multiply of 1, which leaves only the part beyond the
    // design shape.
    EXPECT_FLOAT_EQ(panel.x, 25);  // 100 × (1.25 − 1)
    EXPECT_FLOAT_EQ(panel.y, 10);  // 40 × (1.25 − 1)
    engine::Transform& badge = scene.findPath("Badge")->transform();
    EXPECT_FLOAT_EQ(badge.position().x, 10);
    EXPECT_FLOAT_EQ(badge.localScale().x, 2.5f);
    EXPECT_FLOAT_EQ(badge.localScale().y, 2.5f);
    EXPECT_FLOAT_EQ(badge.localScale().z, 1);
}

}  // namespace
