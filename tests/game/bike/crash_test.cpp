/*
 * Runs a bike ride to its end, by crash, explosion or finish line, and checks the state left
 * behind. Each test builds a Ride, lets the world run or takes the bike into the air, then
 * triggers the ending directly and looks at the result at once and after some game time. Forces
 * are read from the change of momentum over one physics step. Delayed effects go through timeline,
 * which notes when each condition first held, and expectTimes, which compares those moments with
 * the planned waits. The sound tests clear the audio events before the trigger, so that the log
 * holds just what the ending plays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../menu/sound_rig.h"
#include "fixture_track.h"

namespace {

using bikefix::Ride;

// The object must carry a Rigidbody3D: the component pointer is dereferenced without a check.
engine::Rigidbody3D& body3d(engine::Object* o) {
    return *o->getComponent<engine::Rigidbody3D>();
}

/// A finish trigger far ahead; the tests hand it to the bike themselves.
engine::Collider2D& finishLine(Ride& ride) {
    engine::Object& o = ride.world.engine().activeScene().createObject("Finish");
    o.setTag("completetrig");
    o.transform().setPosition({500, 1, 0});
    auto& box = o.addComponent<engine::BoxCollider2D>();
    box.setTrigger(true);
    return box;
}

TEST(BikeCrash, ThrowOffFlingsTheRiderAndHandsTheBikeToItsWreck) {
    Ride ride;
    ride.world.run(0.3);
    RBike& bike = *ride.bike;
    // Read before the throw, because the throw moves the body under bike3d_col and its old parent
    // could no longer be found from it.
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
    // The throw scales the forward speed and keeps the vertical one: from (4, 1) the hips get 3 *
    // 4 = 12 and the wreck 2 * 4 = 8, both with y = 1.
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
    // The two runs bracket the one-second wait: at 0.9 s the page must still be hidden, at 1.1 s
    // it must be shown.
    ride.world.run(0.9);
    EXPECT_FALSE(ride.level->Lfobj->activeSelf());
    ride.world.run(0.2);
    EXPECT_TRUE(ride.level->Lfobj->activeSelf());

    // Hiding the page by hand makes a second fail sequence visible: it would switch the page on
    // again within the 1.5 s that follow.
    ride.level->Lfobj->setActive(false);
    bike.ConvertBodyTo3D();
    ride.world.run(1.5);
    EXPECT_FALSE(ride.level->Lfobj->activeSelf()) << "no second fail sequence";
}

TEST(BikeCrash, ExplosionRules) {
    {
        Ride ride;
        ride.world.frame();
        // With this tag on the body, the explosion must leave both the level and the rider as they
        // were.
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
        // The page of the first fail appears within these 1.2 s. It is then hidden and has to stay
        // hidden, so the explosion adds no later fail sequence.
        ride.world.run(1.2);
        ride.level->Lfobj->setActive(false);
        ride.world.run(1.2);
        EXPECT_FALSE(ride.level->Lfobj->activeSelf());
    }
}

/// Momentum of 3D bodies, kg·m/s.
engine::Vec3 momentum(const std::vector<engine::Rigidbody3D*>& bodies) {
    // The sum relies on a default Vec3 being zero, which is also the result for an empty list.
    engine::Vec3 p;
    for (const engine::Rigidbody3D* b : bodies) p += b->velocity() * b->mass;
    return p;
}
float totalMass(const std::vector<engine::Rigidbody3D*>& bodies) {
    float m = 0;
    for (const engine::Rigidbody3D* b : bodies) m += b->mass;
    return m;
}

// High in the air nothing but gravity and the crash's own forces act on the wreck and the rider
// during one step, so the change of their momentum shows those forces.
TEST(BikeCrash, WreckIsThrownUpForwardAndAnExplosionThrowsItAgainAndBlowsTheRiderBack) {
    struct Case {
        const char* what;
        bool explosion;
        engine::Vec3 force;  // on the wreck and the ragdoll together, newtons
    };
    // The explosion row adds up each push: 500 + 500 on the wreck less 500 on the hips gives 500
    // forward, and 2000 + 2000 + 6000 gives 10000 upward.
    const Case cases[] = {
        {"wreck", false, {500, 2000, 0}},
        {"explosion: the wreck twice, the hips once", true, {500 + 500 - 500, 2000 + 2000 + 6000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ride ride;
        ride.takeOff();
        ride.world.run(0.2);
        RBike& bike = *ride.bike;
        // The rider's parts join the list just in the explosion case, since a plain wreck leaves
        // the rider on the bike.
        std::vector<engine::Rigidbody3D*> bodies = {&body3d(bike.bike3d_col.get())};
        if (c.explosion) {
            bike.Exploid();
            for (engine::Rigidbody3D* part : bike.PhChar->getComponentsInChildren<engine::Rigidbody3D>())
                bodies.push_back(part);
        } else {
            bike.ConvertBodyTo3D();
        }
        // Taken after the crash call and before the step, so speeds set directly by the call
        // cancel out and the difference holds what the forces did during the step.
        const engine::Vec3 before = momentum(bodies);
        ride.steps(1);
        const engine::Vec3 change = momentum(bodies) - before;
        const engine::Vec3 gravity{0, -9.81f * totalMass(bodies), 0};
        const engine::Vec3 expected = (c.force + gravity) * engine::Time::kFixedStep;
        // The tolerance for all three axes is 2 % of the vertical change. The expected z is 0, so
        // a share of its own value would leave no room at all.
        EXPECT_NEAR(change.x, expected.x, 0.02f * std::abs(expected.y));
        EXPECT_NEAR(change.y, expected.y, 0.02f * std::abs(expected.y));
        EXPECT_NEAR(change.z, 0, 0.02f * std::abs(expected.y));
    }
}

TEST(BikeCrash, WreckTumblesOnTheFloorAndTheRiderFallsOff) {
    Ride ride;
    ride.world.run(0.3);
    // Two seconds of gas give the bike forward speed, so that the wreck and the rider tumble
    // instead of dropping on the spot.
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

/// When each of `events` (a name and its test) first held, in game seconds from `from`, over
/// `seconds` of frames.
std::map<std::string, double> timeline(Ride& ride, double seconds,
                                       const std::map<std::string, std::function<bool()>>& events) {
    engine::Engine& e = ride.world.engine();
    const double from = e.time().preciseTime();
    std::map<std::string, double> seen;
    // The frame limit ends the loop even if game time stands still: 2.5 seconds allow at most 600
    // * 3.5 = 2100 frames.
    for (int f = 0; f < 600 * (seconds + 1) && e.time().preciseTime() < from + seconds; ++f) {
        ride.world.frame();
        // An event already in the map is not tested again, so its first time is kept even if the
        // condition later turns false. An event that never held has no entry.
        for (const auto& [name, happened] : events)
            if (!seen.count(name) && happened()) seen[name] = e.time().preciseTime() - from;
    }
    return seen;
}

bool played(Ride& ride, const std::string& sound) {
    // Searches the whole log since the last clear, so a sound counts as played from its first
    // frame on.
    const auto all = bikefix::plays(ride.world.engine());
    return std::find(all.begin(), all.end(), sound) != all.end();
}

// Each wait ends on the first frame past it: an event may trail its time by a frame.
void expectTimes(const std::map<std::string, double>& seen, const std::map<std::string, double>& expected) {
    for (const auto& [name, at] : expected) {
        // A failed ASSERT leaves this helper but not the calling test, so the events after the
        // missing one go unchecked.
        ASSERT_TRUE(seen.count(name)) << name << " never happened";
        EXPECT_GE(seen.at(name), at - 1e-6) << name;
        EXPECT_LT(seen.at(name), at + 0.05) << name;
    }
}

TEST(BikeFinish, FinishLineThenFreezeThenPageThenItsSound) {
    Ride ride;
    soundManger& sound = menu_test::addSoundManager(ride.world.engine());
    engine::Object& page = ride.world.engine().activeScene().createObject("CompletePage");
    page.setActive(false);
    ride.level->LCobj = &page;
    engine::Collider2D& finish = finishLine(ride);
    ride.world.run(0.3);
    // The music has to be running first, otherwise the later check that it stopped would pass
    // without proving anything.
    sound.playSound(sound.playsnd, sound.mainSource);
    auto* audio = ride.world.engine().find<engine::Audio>();
    audio->clearEvents();
    ride.bike->onTriggerEnter2D(finish);
    EXPECT_EQ(bikefix::plays(ride.world.engine()),
              (std::vector<std::string>{"SoundManager/Effects: finish_line"}));
    EXPECT_FALSE(sound.mainSource->isPlaying()) << "the level music stops";
    const auto seen =
        timeline(ride, 2.5,
                 {{"frozen", [&] { return ride.bike->body->isKinematic(); }},
                  {"page", [&] { return page.activeSelf(); }},
                  {"complete sound", [&] { return played(ride, "SoundManager/Effects: level_complete"); }}});
    // Times count from the trigger, as no frame runs between it and the timeline. The page, for
    // example, passes from 1.0 s up to just under 1.05 s.
    expectTimes(seen, {{"frozen", 0.4}, {"page", 1.0}, {"complete sound", 2.0}});
}

TEST(BikeCrash, CrashSoundAtOnceFailSoundWithThePageASecondLater) {
    Ride ride;
    soundManger& sound = menu_test::addSoundManager(ride.world.engine());
    ride.world.run(0.3);
    sound.playSound(sound.playsnd, sound.mainSource);
    auto* audio = ride.world.engine().find<engine::Audio>();
    audio->clearEvents();
    ride.bike->ConvertBodyTo3D();
    EXPECT_EQ(bikefix::plays(ride.world.engine()),
              (std::vector<std::string>{"SoundManager/Effects: crash_2"}));
    EXPECT_FALSE(sound.mainSource->isPlaying()) << "the level music stops";
    const auto seen =
        timeline(ride, 1.5,
                 {{"page", [&] { return ride.level->Lfobj->activeSelf(); }},
                  {"fail sound", [&] { return played(ride, "SoundManager/Effects: level_fail"); }}});
    expectTimes(seen, {{"page", 1.0}, {"fail sound", 1.0}});
}

TEST(BikeFinish, CompleteDelayFreezesAtFourTenths) {
    Ride ride;
    ride.world.run(0.3);
    ride.body->sendMessage("completeDelay");
    EXPECT_EQ(ride.bike->body->velocity(), (engine::Vec2{0, 0}));
    // 0.35 s and then 0.45 s after the message lie on either side of the 0.4 s wait. The speed is
    // zero at once, but the bodies turn kinematic after the wait.
    ride.world.run(0.35);
    EXPECT_FALSE(ride.bike->body->isKinematic());
    ride.world.run(0.1);
    EXPECT_TRUE(ride.bike->body->isKinematic());
    EXPECT_TRUE(ride.bike->frontwheel->isKinematic());
    EXPECT_EQ(ride.bike->body->constraints(), engine::RigidbodyConstraints2D::FreezeAll);
}

}  // namespace
