/*
 * Checks how a row of hinged planks is generated between two anchors: how many there are, where
 * they stand and which body each hinge holds. The fixture's bridge() puts the template, the
 * anchors and the generator into a scene, and the planks are laid inside its last setActive call,
 * so the tests read the children at once without running a frame. Links run from the start anchor
 * through the planks to the end anchor, in 3D and, when asked for, in 2D as well.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "game_world.h"
#include "objects/bridge_generator.h"

namespace {

using engine::Object;
using engine::Vec3;

/// A generator with its plank template and two anchors, all as a level holds them. Planks carry
/// a 3D body and hinge, and, `with2D`, a 2D body and hinge as the tracks' planks do.
class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() : scene(world.engine().newScene("bridge")) {}

    // The start anchor stands at x = 10, so an endX above 10 gives a bridge to the right and one
    // below it a bridge to the left. Each call makes its own template, anchors and generator,
    // which lets one test build several bridges in the same scene.
    bridgegenrator& bridge(int length, float endX, bool with2D = false) {
        Object& plank = scene.createObject("Plank");
        plank.setActive(false);
        // Kinematic, so that neither gravity nor the hinges move a plank away from where it was
        // laid.
        plank.addComponent<engine::Rigidbody3D>().isKinematic = true;
        plank.addComponent<engine::HingeJoint3D>();
        if (with2D) {
            plank.addComponent<engine::Rigidbody2D>();
            plank.addComponent<engine::HingeJoint2D>();
        }
        auto anchor = [&](const char* name, Vec3 at) -> engine::Rigidbody3D& {
            Object& o = scene.createObject(name);
            o.transform().setPosition(at);
            if (with2D) o.addComponent<engine::Rigidbody2D>().setKinematic(true);
            auto& body = o.addComponent<engine::Rigidbody3D>();
            body.isKinematic = true;
            return body;
        };
        auto& start = anchor("Start", {10, 2, 0});
        // A small tilt that the planks are expected to copy; with no rotation here, the angle
        // check could not tell a copied rotation from a default one.
        start.transform().setLocalEulerAngles({0, 0, 5});
        auto& end = anchor("End", {endX, 2, 0});
        // Only the end anchor needs a hinge. Each plank's hinge reaches back to the body before
        // it, so the start anchor is just held, while the end anchor has to reach back to the last
        // plank.
        end.object().addComponent<engine::HingeJoint3D>();
        if (with2D) end.object().addComponent<engine::HingeJoint2D>();

        Object& o = scene.createObject("Bridge");
        // Off while the fields are filled in: switching the object on builds the bridge, and by
        // then the template, length, spacing and anchors must be set.
        o.setActive(false);
        auto& b = o.addComponent<bridgegenrator>();
        b.RefObj = plank;
        b.BridgeLength = length;
        b.Spaces = 1.5f;
        b.startpoint = start;
        b.endpoint = end;
        o.setActive(true);
        return b;
    }
    // Dereferences without a check, so it is for planks and the end anchor; the start anchor has
    // no hinge.
    static engine::HingeJoint3D& hingeOf(const Object& o) { return *o.getComponent<engine::HingeJoint3D>(); }

    // Must stay declared before scene, whose initializer calls into it.
    fixtures::GameWorld world;
    engine::Scene& scene;
};

TEST_F(BridgeTest, LaysOnePlankFewerThanItsLengthInARowAlongTheTrack) {
    struct Case {
        int length;
        std::size_t planks;
    };
    // Length n gives n - 1 planks, and lengths of 1 or less give none, the negative one included.
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{5, 4}}) {
        SCOPED_TRACE("BridgeLength " + std::to_string(c.length));
        bridgegenrator& b = bridge(c.length, 30);
        Object& self = b.object();
        ASSERT_EQ(self.childCount(), c.planks);
        const Object& end = b.endpoint->object();
        if (c.planks == 0) {
            EXPECT_FALSE(b.aa);
            EXPECT_FALSE(hingeOf(end).connectedBody) << "the end anchor stays unlinked";
            continue;
        }
        for (std::size_t i = 0; i < c.planks; ++i) {
            const Object& plank = self.child(i);
            EXPECT_TRUE(plank.activeSelf()) << "a copy of the switched-off template is a live plank";
            Vec3 at = plank.transform().position();
            // Plank i stands i spacings of 1.5 beyond the first, so the fourth plank of the length
            // 5 bridge is 4.5 past it.
            EXPECT_NEAR(at.x, 10 + bridgegenrator::kFirstGap + 1.5f * static_cast<float>(i), 1e-4) << i;
            EXPECT_EQ(at.y, 2);
            EXPECT_EQ(at.z, 0) << "in the riding plane, not across it";
            EXPECT_NEAR(plank.transform().eulerAngles().z, 5, 1e-3) << "the start anchor's local rotation";
            const Object& before = i == 0 ? b.startpoint->object() : self.child(i - 1);
            EXPECT_EQ(hingeOf(plank).connectedBody.get(), before.getComponent<engine::Rigidbody3D>()) << i;
        }
        const Object& last = self.child(c.planks - 1);
        EXPECT_EQ(b.aa.get(), &last);
        EXPECT_EQ(b.prevobj.get(), last.getComponent<engine::Rigidbody3D>());
        EXPECT_EQ(hingeOf(end).connectedBody.get(), b.prevobj.get()) << "the end anchor holds the last plank";
    }
}

TEST_F(BridgeTest, RunsTowardTheEndAnchorOnATrackRiddenLeftward) {
    bridgegenrator& b = bridge(3, -10);
    ASSERT_EQ(b.object().childCount(), 2u);
    // The gap and the spacing are both subtracted here, which puts the two planks at x = 9.3 and
    // 7.8.
    EXPECT_NEAR(b.object().child(0).transform().position().x, 10 - 0.7f, 1e-4);
    EXPECT_NEAR(b.object().child(1).transform().position().x, 10 - 0.7f - 1.5f, 1e-4);
}

TEST_F(BridgeTest, LinksThe2DDeckLikeThe3DHinges) {
    bridgegenrator& b = bridge(4, 30, true);
    ASSERT_EQ(b.object().childCount(), 3u);
    auto body2D = [](const Object& o) { return o.getComponent<engine::Rigidbody2D>(); };
    auto hinge2D = [](const Object& o) { return o.getComponent<engine::HingeJoint2D>(); };
    EXPECT_EQ(hinge2D(b.object().child(0))->connectedBody(), body2D(b.startpoint->object()));
    EXPECT_EQ(hinge2D(b.object().child(2))->connectedBody(), body2D(b.object().child(1)));
    EXPECT_EQ(hinge2D(b.endpoint->object())->connectedBody(), body2D(b.object().child(2)));
    // The bodies are linked as soon as the bridge is built, but connected() is read only after the
    // simulation has run for a moment.
    world.run(0.1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(hinge2D(b.object().child(i))->connected()) << i;
}

TEST_F(BridgeTest, BuildsOnceAndNotAgainWhenReenabled) {
    bridgegenrator& b = bridge(3, 30);
    // A second build would add two more planks and make the count 4.
    b.object().setActive(false);
    b.object().setActive(true);
    EXPECT_EQ(b.object().childCount(), 2u);
}

}  // namespace
