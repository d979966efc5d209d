#include <functional>

#include "world3d.h"

namespace engine::test {
namespace {

using Triggers = World3D;
using Journal = std::vector<std::string>;

TEST_F(Triggers, ColliderOnChildOfAMovedObjectEntersStaysAndLeavesAStaticTrigger) {
    Object& gate = object("Gate", {5, 0, 0});
    box(gate, {1, 2, 2}, true);
    logOn(gate);
    // A static piece resting in the trigger from the start is no event.
    box(object("Rock", {5, -0.5f, 0}), {0.5f, 0.5f, 0.5f});
    // Stands in for a 2D-driven bike: the parent has no 3D body and code moves it every step.
    Object& bike = object("Bike", {0, 0, 0});
    logOn(bike);
    Object& bikeBody = object("BikeBody", {0, 0.5f, 0}, &bike);
    box(bikeBody, {0.5f, 0.5f, 0.5f});
    logOn(bikeBody);

    for (int i = 1; i <= 14; ++i) {
        bike.transform().setPosition({0.5f * static_cast<float>(i), 0, 0});
        step();
    }
    // Overlapping at x = 4.5, 5.0 and 5.5 (steps 9 to 11).
    EXPECT_EQ(journal, (Journal{"9 Gate enter BikeBody", "9 BikeBody enter Gate", "10 Gate stay BikeBody",
                                "10 BikeBody stay Gate", "11 Gate stay BikeBody", "11 BikeBody stay Gate",
                                "12 Gate exit BikeBody", "12 BikeBody exit Gate"}));
}

TEST_F(Triggers, ColliderOnChildOfABodyReportsToTheBodysObjectToo) {
    Object& pool = object("Pool", {0, 0, 0});
    box(pool, {4, 1, 4}, true);
    logOn(pool);
    Object& crate = object("Crate", {0, 3, 0});
    crate.addComponent<Rigidbody3D>();
    logOn(crate);
    box(crate, {0.5f, 0.5f, 0.5f});
    Object& side = object("Side", {1, 3, 0}, &crate);
    box(side, {0.5f, 0.5f, 0.5f});
    logOn(side);
    step(60);

    auto has = [&](const std::string& suffix) {
        return std::any_of(journal.begin(), journal.end(), [&](const std::string& line) {
            return line.size() > suffix.size() &&
                   line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                   line.find(" enter ") != std::string::npos;
        });
    };
    EXPECT_TRUE(has("Pool enter Side")) << "the child collider is told apart inside the body's shape";
    EXPECT_TRUE(has("Pool enter Crate"));
    EXPECT_TRUE(has("Side enter Pool"));
    EXPECT_TRUE(has("Crate enter Pool")) << "the body's object hears about its child's trigger";
}

TEST_F(Triggers, ATriggerBuiltOverASleepingKinematicBodyReportsIt) {
    Object& plank = object("Plank", {0, 0, 0});
    auto& body = kinematicBody(plank);
    box(plank, {1, 0.2f, 1});
    step(5);
    ASSERT_TRUE(body.isSleeping());
    Object& gate = object("Gate", {0, 0, 0});
    box(gate, {2, 2, 2}, true);
    logOn(gate);
    step();
    EXPECT_EQ(journal, (Journal{"6 Gate enter Plank"}));
}

struct EndCase {
    const char* name;
    std::function<void(Engine&, Object& ball, Object& zone)> end;
    Journal expected;
};

class TriggerEnds : public World3D, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEnds, LeavingTheWorldEndsThePairWithOneExit) {
    Object& zone = object("Zone", {0, 0, 0});
    box(zone, {2, 2, 2}, true);
    logOn(zone);
    Object& ball = object("Ball", {0, 0, 0});
    ball.addComponent<Rigidbody3D>().useGravity = false;
    ball.addComponent<SphereCollider3D>().radius = 0.3f;
    logOn(ball);
    step(2);
    journal.clear();
    GetParam().end(engine, ball, zone);
    step(3);
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerEnds,
    ::testing::Values(
        EndCase{"BallColliderDisabled",
                [](Engine&, Object& b, Object&) { b.getComponent<SphereCollider3D>()->setEnabled(false); },
                {"3 Zone exit Ball", "3 Ball exit Zone"}},
        EndCase{
            "BallDeactivated", [](Engine&, Object& b, Object&) { b.setActive(false); }, {"3 Zone exit Ball"}},
        EndCase{"BallDestroyed",
                [](Engine& e, Object& b, Object&) { e.destroy(b); },
                {"3 Zone stay Ball", "3 Ball stay Zone", "3 Zone exit Ball"}},
        EndCase{"ZoneColliderDisabled",
                [](Engine&, Object&, Object& z) { z.getComponent<BoxCollider3D>()->setEnabled(false); },
                {"3 Zone exit Ball", "3 Ball exit Zone"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NamedCase {
    const char* name;
    bool onBody;        // the rider is a part of a kinematic body, else a collider moved by code
    const char* parts;  // name of the collider object that rides through
    bool heard;
};

class TriggeredBy : public World3D, public ::testing::WithParamInterface<NamedCase> {};

TEST_P(TriggeredBy, ATriggerForOneNamePairsOnlyWithCollidersOfThatName) {
    Object& gate = object("Gate", {2, 0, 0});
    box(gate, {1, 1, 1}, true).triggeredBy = "Rider";
    logOn(gate);
    Object& mover = object("Mover", {0, 0, 0});
    if (GetParam().onBody) kinematicBody(mover);
    Object& part = object(GetParam().parts, {0, 0, 0}, &mover);
    box(part, {0.5f, 0.5f, 0.5f});
    logOn(part);
    for (int i = 1; i <= 8; ++i) {
        mover.transform().setPosition({0.5f * static_cast<float>(i), 0, 0});
        step();
    }
    const std::string rider = GetParam().parts;
    const Journal heard{"3 Gate enter " + rider, "3 " + rider + " enter Gate"};
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + std::min<std::size_t>(journal.size(), 2)),
              GetParam().heard ? heard : Journal{});
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggeredBy,
                         ::testing::Values(NamedCase{"NamedCollider", false, "Rider", true},
                                           NamedCase{"OtherCollider", false, "Mudguard", false},
                                           NamedCase{"NamedPartOfABody", true, "Rider", true},
                                           NamedCase{"OtherPartOfABody", true, "Mudguard", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
