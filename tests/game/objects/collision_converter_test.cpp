/*
 * Checks how a track piece is switched between 2D and 3D collision. When the piece becomes active,
 * the converter gathers a mesh collider for each drawn child and the 2D collider found below it,
 * and the conversions then work on those two lists. Conversions are called directly or sent as a
 * message by name. The mode text in _in decides whether a call does anything, so a repeated call
 * must leave the piece alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"
#include "game_world.h"
#include "objects/collision_converter.h"

namespace {

using engine::Object;

/// A piece as the tracks build it: the converter's object, drawn children, each with one child
/// holding its 2D collider.
class ConverterTest : public ::testing::Test {
protected:
    ConverterTest() : scene(world.engine().newScene("converter")) {}

    // A renderer is what makes a child count as drawn; its shape gives the converter a mesh to
    // copy.
    Object& drawn(const std::string& name, Object& parent) {
        Object& o = scene.createObject(name, &parent);
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.shape = engine::MeshShape::Box;
        return o;
    }
    Object& edgeUnder(Object& parent) {
        Object& o = scene.createObject("Edge", &parent);
        o.addComponent<engine::EdgeCollider2D>();
        return o;
    }

    fixtures::GameWorld world;
    engine::Scene& scene;
};

TEST_F(ConverterTest, CollectsMeshesOfDrawnChildrenAndTheOneGrandchildsCollider) {
    Object& piece = scene.createObject("Piece");
    // Off until the children are in place, because the converter collects when the piece is
    // switched on and would miss whatever is added later.
    piece.setActive(false);
    edgeUnder(drawn("A", piece));
    scene.createObject("NotDrawn", &piece);
    Object& missing = drawn("Bare", piece);
    scene.createObject("NoCollider", &missing);
    // Two children with a collider each: the mesh is still collected, but neither 2D collider is,
    // and nothing is logged about it.
    Object& several = drawn("Several", piece);
    edgeUnder(several);
    edgeUnder(several);
    auto& converter = piece.addComponent<CollisionConverter>();

    // Has to exist before the piece is switched on, since the missing collider is logged during
    // that call.
    engine::log::Capture log;
    piece.setActive(true);
    // A, Bare and Several are drawn and give three meshes; of these only A has exactly one child
    // with a collider, which gives the single 2D entry.
    EXPECT_EQ(converter.MColliders.size(), 3u);
    EXPECT_EQ(converter.PCollisers.size(), 1u);
    EXPECT_TRUE(log.contains("MISSING 2D COLLIDER -Bare"));
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const auto& line) {
                                return line.text.find("MISSING 2D COLLIDER") != std::string::npos;
                            }),
              1)
        << "one line, for the drawn child whose one child has no collider";
    EXPECT_FALSE(log.contains("Several"));
    EXPECT_EQ(converter._in, "2D");
    for (const auto& mesh : converter.MColliders) {
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(mesh->enabled());  // added by the collection, so on from the start
        EXPECT_EQ(mesh->mesh, mesh->object().getComponent<engine::MeshRenderer>()->mesh);
        EXPECT_NE(mesh->mesh, nullptr);
    }
}

TEST_F(ConverterTest, SwitchesOnceEachWayAndTheBodyDestroyedFor3DStaysGone) {
    Object& piece = scene.createObject("Piece");
    piece.setActive(false);
    piece.addComponent<engine::Rigidbody2D>();
    Object& edge = edgeUnder(drawn("A", piece));
    auto& converter = piece.addComponent<CollisionConverter>();
    piece.setActive(true);

    converter.ConvertCollisionTo3D();
    EXPECT_EQ(converter._in, "3D");
    // The object holding the 2D collider is switched off as a whole, not just its collider.
    EXPECT_FALSE(edge.activeSelf());
    world.frame();  // destroy takes effect at the end of the frame
    EXPECT_EQ(piece.getComponent<engine::Rigidbody2D>(), nullptr);

    // Turned off by hand as a marker: if the repeated call did its work again, the mesh collider
    // would come back on.
    converter.MColliders[0]->setEnabled(false);
    converter.ConvertCollisionTo3D();  // already 3D: nothing changes
    EXPECT_FALSE(converter.MColliders[0]->enabled());

    converter.ConvertCollisionTo2D();
    EXPECT_EQ(converter._in, "2D");
    EXPECT_TRUE(edge.activeSelf());
    EXPECT_FALSE(converter.MColliders[0]->enabled());
    // Going back to 2D restores the edge but adds no new body in place of the destroyed one.
    EXPECT_EQ(piece.getComponent<engine::Rigidbody2D>(), nullptr);

    // The same trick for the other direction: a repeated conversion that acted would switch the
    // edge on again.
    edge.setActive(false);
    converter.ConvertCollisionTo2D();  // already 2D: nothing changes
    EXPECT_FALSE(edge.activeSelf());
}

TEST_F(ConverterTest, SwitchesByMessage) {
    // Active from the start, so the drawn child is added before the converter.
    Object& piece = scene.createObject("Piece");
    Object& edge = edgeUnder(drawn("A", piece));
    piece.addComponent<CollisionConverter>();
    piece.sendMessage("ConvertCollisionTo3D");
    EXPECT_FALSE(edge.activeSelf());
}

}  // namespace
