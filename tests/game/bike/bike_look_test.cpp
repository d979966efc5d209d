#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bike/outfit_layout.h"
#include "fixture_track.h"

namespace {

using engine::Vec3;

constexpr int kVehicles = 13;

engine::Object& part(engine::Object* parent, const char* name) {
    engine::Object* o = parent ? parent->findChild(name) : nullptr;
    if (!o) throw std::runtime_error(std::string("no drawn part ") + name);
    return *o;
}

Vec3 at(engine::Object& o, Vec3 local) {
    return o.transform().transformPoint(local);
}

/// Distance in the side view: the parts sit at their own depth.
float apart(Vec3 a, Vec3 b) {
    return (engine::Vec2{a.x, a.y} - engine::Vec2{b.x, b.y}).length();
}

/// Highest point of a part's mesh within `reach` of x (world units), in world space.
float topNear(engine::Object& o, float x, float reach) {
    const engine::Mesh& mesh = *o.getComponent<engine::MeshRenderer>()->mesh;
    float top = -1e9f;
    for (Vec3 v : mesh.vertices) {
        const Vec3 w = at(o, v);
        if (std::abs(w.x - x) < reach) top = std::max(top, w.y);
    }
    return top;
}

/// Lowest point of a part's mesh, in world space.
float bottom(engine::Object& o) {
    const engine::Mesh& mesh = *o.getComponent<engine::MeshRenderer>()->mesh;
    float low = 1e9f;
    for (Vec3 v : mesh.vertices) low = std::min(low, at(o, v).y);
    return low;
}

/// The rider's hands hold the grips of the bar on `frame`.
void handsOnGrips(engine::Object& frame, engine::Object& rider) {
    engine::Object& bar = part(&frame, "Handlebar");
    for (const char* side : {"ArmL", "ArmR"}) {
        engine::Object& arm = part(&rider, side);
        const Vec3 hand = at(arm, {0.31f, 0, 0});
        const float grip = arm.transform().localPosition().z < 0 ? -0.225f : 0.225f;
        const Vec3 onBar = at(bar, {0, 0, grip});
        EXPECT_LT(apart(hand, onBar), 0.05f) << side << " hand off the grip";
        EXPECT_LT(std::abs(hand.z - onBar.z), 0.06f) << side << " hand beside the grip";
    }
}

/// The rider's hands hold the grips of the bar on `frame` and the rider sits on its seat.
void riderSitsAndHolds(engine::Object& frame, engine::Object& rider) {
    handsOnGrips(frame, rider);
    engine::Object& seat = part(&frame, "Seat");
    engine::Object& hips = part(&rider, "Hips001");
    const float gap = bottom(hips) - topNear(seat, hips.transform().position().x, 0.1f);
    EXPECT_GT(gap, -0.05f) << "rider sunk into the seat";
    EXPECT_LT(gap, 0.02f) << "rider floating above the seat";
}

// On every vehicle, after the bike has settled on its wheels, the drawn parts meet where the rig
// is: the swing arm ends at the rear axle, the fork's sliders run up into its tubes, the bar sits
// on its riser, the rider's hands hold the grips and the rider sits on the seat.
TEST(BikeLook, DrawnPartsMeetOnEveryVehicle) {
    for (int vehicle = 1; vehicle <= kVehicles; ++vehicle) {
        SCOPED_TRACE("vehicle " + std::to_string(vehicle));
        bikefix::Ride ride(vehicle);
        ride.world.run(1.0);
        RBike& bike = *ride.bike;
        engine::Object* frame = bike.bike3d_col.get();

        engine::Object& arm = part(bike.BWheelRod.get(), "Arm");
        EXPECT_LT(apart(at(arm, {1, 0, 0}), bike.backwheel->transform().position()), 0.02f) << "swing arm";
        if (bike.back2wheel) {
            engine::Object& tail = part(frame, "TailArm");
            EXPECT_LT(apart(at(tail, {1, 0, 0}), bike.back2wheel->transform().position()), 0.2f)
                << "tail arm";
        }

        // The sliders' tops lie on the tubes' axis, between the tubes' ends.
        engine::Object& sliders = part(bike.FSuspension.get(), "Fork");
        engine::Object& tubes = part(frame, "ForkTop");
        const Vec3 sliderTop = tubes.transform().inverseTransformPoint(at(sliders, {0, 0.42f, 0}));
        EXPECT_LT(std::abs(sliderTop.x), 0.02f) << "fork off its axis";
        EXPECT_GT(sliderTop.y, -0.42f) << "gap between sliders and tubes";
        EXPECT_LT(sliderTop.y, -0.05f) << "sliders through the clamps";

        engine::Object& bar = part(frame, "Handlebar");
        engine::Object& riser = part(frame, "BarRiser");
        EXPECT_LT(apart(at(riser, {1, 0, 0}), bar.transform().position()), 0.01f) << "bar off its riser";
        EXPECT_LT(apart(riser.transform().position(), at(tubes, {0, 0.045f, 0})), 0.01f)
            << "riser off the clamp";

        riderSitsAndHolds(*frame, *bike.PhChar);
    }
}

// One outfit dresses the whole rider: the sleeves wear the jacket's material and the legs the
// trousers', and every outfit picture keeps the plain strip that visor, gloves and boots wear.
TEST(BikeLook, TheOutfitDressesTheWholeRiderAndLeavesItsOwnColoursAlone) {
    bikefix::Ride ride;
    RBike& bike = *ride.bike;
    auto material = [&](const char* name) {
        return part(bike.PhChar.get(), name).getComponent<engine::MeshRenderer>()->material;
    };
    for (const char* sleeve : {"ArmL", "ArmR"})
        EXPECT_EQ(material(sleeve), bike.ragdoll_jacket->material) << sleeve;
    for (const char* leg : {"ThighL", "ThighR", "ShinL", "ShinR"})
        EXPECT_EQ(material(leg), bike.ragdoll_pant->material) << leg;

    namespace outfit = game::outfit;
    const outfit::Area plain = outfit::kPlain;
    for (const char* kind : {"helmet_", "jacket_", "pant_"})
        for (int n = 1; n <= 10; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%02d", kind, n);
            auto picture = ride.world.engine().assets().find<engine::Texture>(name);
            ASSERT_TRUE(picture) << name;
            ASSERT_EQ(picture->width(), outfit::kWidth) << name;
            for (float u : {plain.x, plain.x + plain.width})
                for (float v : {plain.y, plain.y + plain.height}) {
                    const engine::Color c =
                        picture->pixel(std::min(static_cast<int>(u * outfit::kWidth), outfit::kWidth - 1),
                                       std::min(static_cast<int>(v * outfit::kHeight), outfit::kHeight - 1));
                    EXPECT_GT(std::min({c.r, c.g, c.b}), 0.97f) << name << " at " << u << ", " << v;
                }
        }
}

// The rider leans with the lean controls, the head ahead over the bars or back from them, hands
// kept on the grips and seat on the saddle; let go, the rider sits up as before, and a crash
// starts the ragdoll from that same rest pose, however far the rider leaned.
TEST(BikeLook, TheRiderLeansWithTheControlsAndKeepsHoldOfTheBars) {
    for (const auto& [button, ahead] : {std::pair{"RightLean", 1.0f}, std::pair{"LeftLean", -1.0f}}) {
        SCOPED_TRACE(button);
        bikefix::Ride ride;
        ride.world.run(1.0);
        RBike& bike = *ride.bike;
        engine::Object& head = part(bike.PhChar.get(), "Head");
        engine::Object& torso = part(bike.PhChar.get(), "Torso");
        const Vec3 rest = head.transform().localPosition();
        const engine::Quat upright = torso.transform().localRotation();
        engine::Object& arm = part(bike.PhChar.get(), "ArmR");
        const Vec3 shoulder = torso.transform().inverseTransformPoint(at(arm, {-0.335f, 0, 0}));
        ride.hold(button);
        ride.world.run(0.5);
        EXPECT_GT((head.transform().localPosition().x - rest.x) * ahead, 0.1f)
            << "the head moves along the bike";
        handsOnGrips(*bike.bike3d_col, *bike.PhChar);
        EXPECT_LT(apart(at(arm, {-0.335f, 0, 0}), torso.transform().transformPoint(shoulder)), 0.01f)
            << "the arm stays on its shoulder";
        ride.hold(button, false);
        ride.world.run(0.5);
        EXPECT_EQ(head.transform().localPosition(), rest) << "sat up again";

        ride.hold(button);
        ride.world.run(0.5);
        bike.ConvertAnimToPhyChar();
        EXPECT_EQ(torso.transform().localRotation(), upright) << "the ragdoll starts from the rest pose";
        EXPECT_EQ(head.transform().localPosition(), rest);
    }
}

// The rival on its own bike is drawn like the player's, sitting it the same way, and wears an
// outfit of its own that the garage, dressing the player's materials, never changes.
TEST(BikeLook, TheRivalSitsItsBikeInAnOutfitOfItsOwn) {
    bikefix::Ride ride;
    engine::Object* opponent = ride.vehicles->findChild("Opponent");
    ASSERT_NE(opponent, nullptr);
    opponent->setActive(true);
    ride.world.run(1.0);
    riderSitsAndHolds(part(opponent, "Look"), part(opponent, "PhChar"));
    const RBike& bike = *ride.bike;
    const std::pair<const char*, const engine::Ref<engine::MeshRenderer>*> garments[] = {
        {"Head", &bike.ragdoll_helmet}, {"Torso", &bike.ragdoll_jacket}, {"Hips001", &bike.ragdoll_pant}};
    for (const auto& [name, players] : garments) {
        const auto& worn =
            part(&part(opponent, "PhChar"), name).getComponent<engine::MeshRenderer>()->material;
        ASSERT_TRUE(worn && worn->mainTexture) << name;
        EXPECT_NE(worn, (*players)->material) << name;
    }
}

}  // namespace
