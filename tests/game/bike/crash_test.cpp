#include <gtest/gtest.h>

#include "fixture_track.h"

namespace {

using bikefix::Ride;

engine::Rigidbody3D& body3d(engine::Object* o) {
    return *o->getComponent<engine::Rigidbody3D>();
}

TEST(BikeCrash, ThrowOffFlingsTheRiderAndHandsTheBikeToItsWreck) {
    Ride ride;
    ride.world.run(0.3);
    RBike& bike = *ride.bike;
    engine::Object* fullset = ride.body->parent();
    bike.body->setVelocity({4, 1});
    bike.ConvertAnimToPhyChar();
    EXPECT_EQ(bike.holded, 1);
    EXPECT_EQ(bike.fullset.get(), fullset);
    for (auto* holder : {&bike.rightLeg, &bike.leftleg, &bike.righthand, &bike.lefthand})
        EXPECT_FALSE((*holder)->activeSelf());
    EXPECT_EQ(bike.bike3d_col->parent(), nullptr);
    EXPECT_EQ(ride.body->parent(), bike.bike3d_col.get());
    EXPECT_EQ(bike.PhChar->parent(), nullptr);
    EXPECT_EQ(body3d(bike.PhChar->findChild("Hips001")).velocity(), (engine::Vec3{12, 1, 0}));
    EXPECT_EQ(body3d(bike.bike3d_col.get()).velocity(), (engine::Vec3{8, 1, 0}));
    EXPECT_FALSE(LevelHandler::IsFail) << "throwing off alone does not fail the level";

    // Repeated: the velocities are set again and fullset now names the wreck.
    bike.body->setVelocity({-2, 3});
    bike.ConvertAnimToPhyChar();
    EXPECT_EQ(bike.fullset.get(), bike.bike3d_col.get());
    EXPECT_EQ(body3d(bike.PhChar->findChild("Hips001")).velocity(), (engine::Vec3{-6, 3, 0}));
}

TEST(BikeCrash, WreckFailsOnceAndShowsTheFailPageAfterOneSecond) {
    Ride ride;
    ride.world.run(0.3);
    RBike& bike = *ride.bike;
    bike.ConvertBodyTo3D();
    EXPECT_TRUE(LevelHandler::IsFail);
    EXPECT_FALSE(bike.frontwheeljoint->enabled());
    EXPECT_FALSE(bike.backwheeljoint->enabled());
    EXPECT_FALSE(body3d(bike.bike3d_col.get()).isKinematic);
    EXPECT_FLOAT_EQ(ride.source->volume(), 0.3f);
    EXPECT_EQ(bike.holded, 0) << "the rider stays on";
    EXPECT_FALSE(ride.level->Controls[0]->activeSelf());
    EXPECT_FALSE(ride.level->themimage[0]->parent()->activeSelf());
    EXPECT_FALSE(bike.UiControls->activeSelf());
    ride.world.run(0.9);
    EXPECT_FALSE(ride.level->Lfobj->activeSelf());
    ride.world.run(0.2);
    EXPECT_TRUE(ride.level->Lfobj->activeSelf());

    ride.level->Lfobj->setActive(false);
    bike.ConvertBodyTo3D();
    ride.world.run(1.5);
    EXPECT_FALSE(ride.level->Lfobj->activeSelf()) << "no second fail sequence";
}

TEST(BikeCrash, ExplosionRules) {
    {
        Ride ride;
        ride.world.frame();
        ride.body->setTag("Opponent");
        ride.bike->Exploid();
        EXPECT_FALSE(LevelHandler::IsFail);
        EXPECT_EQ(ride.bike->holded, 0);
    }
    {
        Ride ride;
        ride.world.frame();
        ride.bike->ConvertBodyTo3D();
        ride.bike->Exploid();
        EXPECT_EQ(ride.bike->holded, 1) << "after a fail the explosion still throws the rider off";
        ride.world.run(1.2);
        ride.level->Lfobj->setActive(false);
        ride.world.run(1.2);
        EXPECT_FALSE(ride.level->Lfobj->activeSelf());
    }
}

TEST(BikeCrash, WreckTumblesOnTheFloorAndTheRiderFallsOff) {
    Ride ride;
    ride.world.run(0.3);
    ride.hold("ForwardInput");
    ride.world.run(2);
    RBike& bike = *ride.bike;
    bike.ConvertAnimToPhyChar();
    bike.ConvertBodyTo3D();
    ride.world.run(4);
    const engine::Vec3 wreck = bike.bike3d_col->transform().position();
    const engine::Vec3 hips = bike.PhChar->findChild("Hips001")->transform().position();
    EXPECT_GT(wreck.y, -0.5f) << "rests on the floor";
    EXPECT_LT(wreck.y, 1.5f);
    EXPECT_GT(hips.y, -0.5f);
    EXPECT_LT(hips.y, 1.5f) << "the rider lies on the floor";
    EXPECT_NEAR(hips.z, 0, 0.5f) << "kept near the plane";
}

TEST(BikeFinish, CompleteDelayFreezesAtFourTenths) {
    Ride ride;
    ride.world.run(0.3);
    ride.body->sendMessage("completeDelay");
    EXPECT_EQ(ride.bike->body->velocity(), (engine::Vec2{0, 0}));
    ride.world.run(0.35);
    EXPECT_FALSE(ride.bike->body->isKinematic());
    ride.world.run(0.1);
    EXPECT_TRUE(ride.bike->body->isKinematic());
    EXPECT_TRUE(ride.bike->frontwheel->isKinematic());
    EXPECT_EQ(ride.bike->body->constraints(), engine::RigidbodyConstraints2D::FreezeAll);
}

}  // namespace
