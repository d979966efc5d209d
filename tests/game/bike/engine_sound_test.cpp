// The bike's engine sound: the start clip, the engine loop 2.1 s later, the volume that follows
// the "sounds" switch, and the pitch that rises and falls with the throttle.

#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "fixture_track.h"

namespace {

using bikefix::Ride;

TEST(EngineSound, StartThenLoopAtTheVolumesOfTheSoundsSwitch) {
    struct Case {
        const char* sounds;
        float start, loop;
    };
    // The switch is compared exactly: "On" with a capital counts as off.
    for (const Case c : {Case{"on", 0.5f, 0.3f}, Case{"off", 0, 0}, Case{"On", 0, 0}}) {
        SCOPED_TRACE(std::string("sounds \"") + c.sounds + "\"");
        Ride ride;
        auto& store = *ride.world.engine().find<engine::Store>();
        // Stored before the first frame, because start-up already picks the volume from it.
        store.setString("sounds", c.sounds);
        ride.world.frame();  // start-up
        const double started = ride.world.engine().time().preciseTime();
        EXPECT_EQ(ride.source->clip()->name(), "engine_start");
        EXPECT_FLOAT_EQ(ride.source->volume(), c.start);
        EXPECT_TRUE(ride.source->isPlaying()) << "plays even when silent";
        // Stops at 2.05 s, just short of the change of clip, and the 0.1 s run below then crosses
        // 2.1 s. The frame limit guards against a clock that does not advance.
        for (int f = 0; f < 600 && ride.world.engine().time().preciseTime() < started + 2.05; ++f)
            ride.world.frame();
        EXPECT_EQ(ride.source->clip()->name(), "engine_start");
        ride.world.run(0.1);
        EXPECT_EQ(ride.source->clip()->name(), "engine_loop_1") << "the loop 2.1 s after start-up";
        EXPECT_TRUE(ride.source->isPlaying());
        EXPECT_FLOAT_EQ(ride.source->volume(), c.loop);
        // Switched during the ride, the volume follows on the next frame.
        store.setString("sounds", c.loop > 0 ? "off" : "on");
        ride.world.frame();
        EXPECT_FLOAT_EQ(ride.source->volume(), c.loop > 0 ? 0 : 0.3f);
    }
}

TEST(EngineSound, PitchMovesOnlyOnTheClipThatMatchesTheThrottle) {
    struct Case {
        const char* what;
        const char* clip;
        float vertical, vx;
        float from, to;  // pitch before and after ten frames
    };
    // Ten calls raise the pitch by 0.05 or lower it by 0.1. The limits cut that short: 2.28 + 0.05
    // stops at 2.3, and 1.05 - 0.1 stops at 1. With no throttle, the speed tells coasting (3) from
    // standing (0).
    const Case cases[] = {
        {"gas on the rolling clip rises", "engine_rolling", 1, 0, 1, 1.05f},
        {"and stops at 2.3", "engine_rolling", 1, 8, 2.28f, 2.3f},
        {"coasting falls", "engine_rolling", 0, 3, 1.5f, 1.4f},
        {"standing on the idle clip falls", "engine_idle", 0, 0, 1.5f, 1.4f},
        {"and stops at 1", "engine_idle", 0, 0, 1.05f, 1},
        {"coasting falls on any clip", "engine_loop_1", 0, 3, 1.5f, 1.4f},
        {"gas on another clip leaves it", "engine_loop_1", 1, 3, 1.5f, 1.5f},
        {"standing on another clip leaves it", "engine_loop_1", 0, 0, 1.5f, 1.5f},
        {"part throttle leaves it", "engine_rolling", 0.3f, 0, 1.5f, 1.5f},
        {"braking on another clip leaves it", "engine_idle", -1, 0, 1.5f, 1.5f},
    };
    // One ride serves all rows, since each sets the clip, pitch, throttle and speed anew.
    Ride ride;
    ride.world.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RBike& bike = *ride.bike;
        ride.source->setClip(ride.world.engine().assets().find<engine::AudioClip>(c.clip));
        ride.source->setPitch(c.from);
        bike._vertical = c.vertical;
        bike.body->setVelocity({c.vx, 0});
        // Calling the method directly, with no frames in between, keeps the throttle and speed as
        // set, so the pitch depends on them alone.
        for (int frame = 0; frame < 10; ++frame) bike.VehicleSounds();
        EXPECT_NEAR(ride.source->pitch(), c.to, 1e-4f);
    }
}

}  // namespace
