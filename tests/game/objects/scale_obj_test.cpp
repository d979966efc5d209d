/*
 * Checks the endpoints, timing and single start of the tween that ScaleObj puts on its own object.
 * The fixture builds an object with a known size and place, sets a one second pass and activates
 * it; the tests then step the world or count the tweens the engine holds. The same checks serve
 * both modes, scale and position, by reading whichever value the mode moves.
 */
#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "game_world.h"
#include "objects/scale_obj.h"

namespace {

using engine::Object;
using engine::Vec3;

void expectNear(Vec3 actual, Vec3 wanted, const char* when) {
    EXPECT_NEAR(actual.x, wanted.x, 0.05f) << when;
    EXPECT_NEAR(actual.y, wanted.y, 0.05f) << when;
    EXPECT_NEAR(actual.z, wanted.z, 0.05f) << when;
}

class ScaleObjTest : public ::testing::Test {
protected:
    ScaleObjTest() : scene(world.engine().newScene("pulse")) {}

    ScaleObj& pulsing(bool isScale) {
        Object& o = scene.createObject("Wool");
        // Size, place and fields are set while the object is inactive, because the pulse takes its
        // own size or place as one end. The three axes differ so that a mixed-up axis shows.
        o.setActive(false);
        o.transform().setLocalScale({2, 3, 4});
        o.transform().setLocalPosition({5, 1, 7});
        auto& s = o.addComponent<ScaleObj>();
        s.IsScale = isScale;
        s._time = 1;
        o.setActive(true);
        return s;
    }
    engine::Tweens& tweens() { return *world.engine().find<engine::Tweens>(); }

    fixtures::GameWorld world;
    engine::Scene& scene;
};

TEST_F(ScaleObjTest, PulsesBetweenItsValuesAndItsOwnSizeOrPlaceOnRealTime) {
    struct Case {
        bool isScale;
        Vec3 start, end;
    };
    // Scaling starts at 0.9 on x and y. Moving starts 0.9 below the object's own place: 5 - 0.9 =
    // 4.1 and 1 - 0.9 = 0.1. The z value stays its own in both modes.
    for (Case c : {Case{true, {0.9f, 0.9f, 4}, {2, 3, 4}}, Case{false, {4.1f, 0.1f, 7}, {5, 1, 7}}}) {
        SCOPED_TRACE(c.isScale ? "scale" : "position");
        ScaleObj& s = pulsing(c.isScale);
        auto value = [&] { return c.isScale ? s.transform().localScale() : s.transform().localPosition(); };
        world.engine().time().setTimeScale(0);  // paused: the pulse goes on
        world.frame();
        expectNear(value(), c.start, "at once");
        world.run(1);
        expectNear(value(), c.end, "after one pass");
        world.run(1);
        expectNear(value(), c.start, "ping-pong: back again");
        world.engine().time().setTimeScale(1);
        // Clears this object's tween so that the first case leaves nothing running during the
        // second.
        tweens().stopAll(s.object());
    }
}

TEST_F(ScaleObjTest, SendsItsTweenOnlyTheFirstTimeItIsEnabled) {
    ScaleObj& s = pulsing(true);
    EXPECT_EQ(tweens().count(), 1u);
    s.object().setActive(false);
    // The count has to stay at one: enabling again must neither add a second tween nor follow a
    // loss of the first.
    s.object().setActive(true);
    EXPECT_EQ(tweens().count(), 1u);
}

}  // namespace
