#pragma once
// A small fixture for 3D physics tests: an engine with 3D physics and an empty live scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics3d/physics3d.h"

namespace engine::test {

/// Writes the trigger and pointer callbacks it gets, with the fixed step they came in.
class ContactLog : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;

    void onTriggerEnter(Collider3D& other) override { note("enter " + other.object().name()); }
    void onTriggerStay(Collider3D& other) override { note("stay " + other.object().name()); }
    void onTriggerExit(Collider3D& other) override { note("exit " + other.object().name()); }
    void onPointerDown() override { note("down"); }
    void onPointerUp() override { note("up"); }

private:
    void note(const std::string& what) {
        if (journal)
            journal->push_back(std::to_string(time().fixedStepCount()) + " " + object().name() + " " + what);
    }
};

class World3D : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the engine, whose teardown still reports exits
    Engine engine;
    Physics3D& physics = engine.emplace<Physics3D>();
    Scene& scene = engine.newScene("t");

    /// Runs `steps` frames of exactly one fixed step each.
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.frame(Time::kFixedStep);
    }
    Object& object(const std::string& name, Vec3 position, Object* parent = nullptr) {
        Object& o = scene.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    BoxCollider3D& box(Object& o, Vec3 size, bool trigger = false) {
        auto& b = o.addComponent<BoxCollider3D>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    ContactLog& logOn(Object& o) {
        auto& log = o.addComponent<ContactLog>();
        log.journal = &journal;
        return log;
    }
};

}  // namespace engine::test
