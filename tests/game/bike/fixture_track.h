#pragma once
// A small ride for the bike's tests: flat 2D ground with a 3D floor under it, a level controller
// that is not running (its level start would look for levels), and one vehicle of the real
// "Vehicles" prefab, started on the ground.

#include <functional>
#include <string>
#include <vector>

#include "bike/rbike.h"
#include "cameras/camera_follow.h"
#include "cameras/move_camera.h"
#include "cameras/smooth_follow_cs.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "game_world.h"
#include "level/level_handler.h"

namespace bikefix {

/// Records the bike's state after the bike's own physics step (it is enabled after the bike).
class StepProbe : public engine::Behaviour {
public:
    struct Sample {
        float vertical, horizontal, angvel, struck, vx, angularVelocity;
        bool back, front;
    };
    engine::Ref<RBike> bike;
    std::vector<Sample> samples;
    /// Runs before the bike's step when set on a probe enabled before the bike.
    std::function<void(RBike&)> before;
    void fixedUpdate() override {
        if (!bike) return;
        if (before) before(*bike);
        samples.push_back({bike->_vertical, bike->_horizontal, bike->angvel, bike->StruckForwardNum,
                           bike->body->velocity().x, bike->body->angularVelocity(),
                           bike->rayHit_back.has_value(), bike->rayHit_front.has_value()});
    }
};

/// The sounds started since the audio's events were last cleared: "source path: clip" each.
inline std::vector<std::string> plays(engine::Engine& e) {
    std::vector<std::string> started;
    for (const engine::AudioEvent& event : e.find<engine::Audio>()->events())
        if (event.kind == engine::AudioEventKind::Play) started.push_back(event.source + ": " + event.clip);
    return started;
}

class Ride {
public:
    /// `vehicle` is 1-based; `groundEnd` the x where the flat ground ends.
    explicit Ride(int vehicle = 1, float groundEnd = 400, std::string sceneName = "ride") {
        LevelHandler::IsComplete = false;
        LevelHandler::IsFail = false;
        MoveCamera::Gamestarted = false;
        engine::Engine& e = world.engine();
        engine::Scene& scene = e.newScene(std::move(sceneName));
        e.time().setTimeScale(1);

        engine::Object& ground = scene.createObject("Ground");
        ground.addComponent<engine::EdgeCollider2D>().setPoints({{-50, 0}, {groundEnd, 0}});
        engine::Object& floor = scene.createObject("Floor3D");
        floor.transform().setPosition({groundEnd / 2, -0.5f, 0});
        floor.addComponent<engine::BoxCollider3D>().size = {groundEnd + 100, 1, 20};

        engine::Object& sound = scene.createObject("EngineSound");
        source = &sound.addComponent<engine::AudioSource>();
        engine::Object& levelObject = scene.createObject("Level");
        levelObject.setActive(false);
        level = &levelObject.addComponent<LevelHandler>();
        level->lvlNum = 1;
        level->_source = source;
        level->starting = e.assets().find<engine::AudioClip>("engine_start");
        level->rolling = e.assets().find<engine::AudioClip>("engine_rolling");
        level->idle = e.assets().find<engine::AudioClip>("engine_idle");
        level->vehiclesound = {e.assets().find<engine::AudioClip>("engine_loop_1")};
        for (const char* name : {"Controls0", "Controls1", "FailPage", "FinishCam"}) scene.createObject(name);
        level->Controls = {e.findOrNull("Controls0"), e.findOrNull("Controls1")};
        level->Lfobj = e.findOrNull("FailPage");
        level->Lfobj->setActive(false);
        level->FinalCam = e.findOrNull("FinishCam");
        level->FinalCam->setActive(false);
        engine::Object& themes = scene.createObject("Themes");
        level->themimage = {&scene.createObject("Theme0", &themes)};
        LevelHandler::mee = level;

        vehicles = e.instantiatePrefab("Vehicles");
        char name[32];
        std::snprintf(name, sizeof name, "Bike%02d/Body", vehicle);
        body = vehicles->findChild(name);
        body->transform().setPosition({0, 0.02f, 0});
        before = &scene.createObject("Before").addComponent<StepProbe>();
        body->setActive(true);
        bike = body->getComponent<RBike>();
        before->bike = bike;
        probe = &scene.createObject("Probe").addComponent<StepProbe>();
        probe->bike = bike;
    }

    engine::Input& input() { return *world.engine().find<engine::Input>(); }
    void hold(const std::string& button, bool held = true) { input().holdButton(button, held); }
    /// Runs frames until `steps` more physics steps have run.
    void steps(std::size_t steps) {
        const std::size_t until = probe->samples.size() + steps;
        while (probe->samples.size() < until) world.frame();
    }

    /// Lifts the bike high above the ground and takes the drag off its 2D bodies, before its
    /// first frame: in the air the rig's horizontal momentum then changes by exactly the
    /// horizontal impulse of the forces the bike adds (its joints only move it inside the rig).
    void takeOff() {
        body->transform().setPosition({0, 40, 0});
        for (engine::Rigidbody2D* b : rig()) b->setDrag(0);
    }
    /// The 2D bodies of the rig: the body and its wheels.
    std::vector<engine::Rigidbody2D*> rig() const {
        std::vector<engine::Rigidbody2D*> bodies;
        for (engine::Rigidbody2D* b : body->getComponentsInChildren<engine::Rigidbody2D>()) bodies.push_back(b);
        return bodies;
    }
    /// Horizontal momentum of the rig, kg·units/s.
    float momentumX() const {
        float p = 0;
        for (const engine::Rigidbody2D* b : rig()) p += b->mass() * b->velocity().x;
        return p;
    }
    /// Gives the whole rig one velocity and no spin.
    void setVelocity(engine::Vec2 v) const {
        for (engine::Rigidbody2D* b : rig()) {
            b->setVelocity(v);
            b->setAngularVelocity(0);
        }
    }

    fixtures::GameWorld world;
    LevelHandler* level = nullptr;
    engine::AudioSource* source = nullptr;
    engine::Object* vehicles = nullptr;
    engine::Object* body = nullptr;
    RBike* bike = nullptr;
    StepProbe* before = nullptr;
    StepProbe* probe = nullptr;
};

}  // namespace bikefix
