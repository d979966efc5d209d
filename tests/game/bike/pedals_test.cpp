// The gas and brake pedal pair read by the four-wheel vehicle: the pedal under the held pointer
// fills by 0.05 a frame and tilts to 56 degrees; letting go over a pedal empties it and tilts it
// back; letting go anywhere else keeps its value.

#include <gtest/gtest.h>

#include <string>

#include "controls/common_controls.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "game_world.h"

namespace {

class Pedals : public ::testing::Test {
protected:
    Pedals() {
        engine::Scene& scene = world.engine().newScene("pedals");
        engine::Object& eye = scene.createObject("PedalCamera");
        eye.transform().setPosition({0, 0, -10});
        auto& camera = eye.addComponent<engine::Camera>();
        // The pads that take the pointer are separate objects from GasPedal and BrakePedal, which
        // only show the tilt. Dashboard is a neutral place to let go over.
        pad("gas", {-2, 0, 0});
        pad("brake", {2, 0, 0});
        pad("Dashboard", {0, 3, 0});
        gasPedal = &scene.createObject("GasPedal");
        brakePedal = &scene.createObject("BrakePedal");
        engine::Object& holder = scene.createObject("Pedals");
        // The holder is inactive while the component is added, so the camera and both pedals are
        // set before it wakes.
        holder.setActive(false);
        pedals = &holder.addComponent<CommonControls>();
        pedals->Mcam = &camera;
        pedals->AcclObj = gasPedal;
        pedals->BrakeObj = brakePedal;
        holder.setActive(true);
    }
    void pad(const std::string& name, engine::Vec3 at) {
        engine::Object& o = world.engine().activeScene().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider3D>();
    }
    /// Holds the pointer on the named object (none: lifts it) for `frames` frames.
    void hold(const std::string& name, int frames) {
        auto& input = *world.engine().find<engine::Input>();
        // Every pad is set on each call, so at most one is held and moving to another releases the
        // last. A name that matches none, such as "", releases all three.
        for (const char* n : {"gas", "brake", "Dashboard"}) input.holdButton(n, n == name);
        for (int i = 0; i < frames; ++i) world.frame();
    }
    float tilt(const engine::Object* pedal) const { return pedal->transform().eulerAngles().x; }

    fixtures::GameWorld world;
    CommonControls* pedals = nullptr;
    engine::Object* gasPedal = nullptr;
    engine::Object* brakePedal = nullptr;
};

TEST_F(Pedals, HeldPedalFillsByTwentiethsAndTilts) {
    EXPECT_EQ(CommonControls::mee.get(), pedals);
    // Five frames at 0.05 each give 0.25.
    hold("gas", 5);
    EXPECT_NEAR(pedals->gasVal, 0.25f, 1e-5f);
    EXPECT_EQ(pedals->BrakeVal, 0);
    // With these, 35 frames would add up to 1.75, but the value stops at 1, reached on the 20th.
    hold("gas", 30);
    EXPECT_NEAR(pedals->gasVal, 1, 1e-5f) << "stops once full";
    EXPECT_NEAR(tilt(gasPedal), 56, 0.5f);
    EXPECT_NEAR(tilt(brakePedal), 0, 1e-3f);
    hold("brake", 8);
    EXPECT_NEAR(pedals->BrakeVal, 0.4f, 1e-5f);
    EXPECT_NEAR(pedals->gasVal, 1, 1e-5f) << "the pointer left the gas without letting go over it";
    hold("brake", 30);
    EXPECT_NEAR(tilt(brakePedal), 56, 0.5f);
}

TEST_F(Pedals, LettingGoOverAPedalEmptiesItAndTiltsItBack) {
    struct Case {
        const char* what;
        const char* letGoOver;
        float gas, brake;  // after letting go
    };
    const Case cases[] = {
        {"over the gas", "gas", 0, 0.5f},
        {"over the brake", "brake", 0.5f, 0},
        {"elsewhere", "Dashboard", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one world, so the values left by the previous case are cleared first.
        // The tilts are not cleared; the 40 idle frames below give them time to settle.
        pedals->gasVal = 0;
        pedals->BrakeVal = 0;
        // Ten frames fill each pedal to 0.5. The pointer then spends one frame on the chosen pad
        // before lifting, so the release happens over that pad and only its own pedal is emptied.
        hold("gas", 10);
        hold("brake", 10);
        hold(c.letGoOver, 1);
        hold("", 40);
        EXPECT_NEAR(pedals->gasVal, c.gas, 1e-5f);
        EXPECT_NEAR(pedals->BrakeVal, c.brake, 1e-5f);
        // The tilt does not follow the value in proportion: a pedal left at 0.5 still rests at the
        // full 56 degrees, and only an emptied one returns to 0.
        EXPECT_NEAR(tilt(gasPedal), c.gas > 0 ? 56 : 0, 0.5f);
        EXPECT_NEAR(tilt(brakePedal), c.brake > 0 ? 56 : 0, 0.5f);
    }
}

}  // namespace
