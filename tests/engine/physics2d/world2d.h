/*
 * Gives each 2D physics test its own engine, physics world and scene, with helpers that create
 * objects and step time. A test places objects, calls steps() and then reads poses, or adds a
 * ContactLog to an object to record its contact callbacks as text with the step they came in.
 */
#pragma once
// A small fixture: an engine with 2D physics, an empty live scene and helpers to place things.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"

namespace test2d {

using namespace engine;

class World2D : public ::testing::Test {
protected:
    // Order matters: physics and scene are references obtained from engine, and members are
    // initialised in the order they are declared.
    Engine engine;
    Physics2D& physics = engine.emplace<Physics2D>();
    Scene& scene = engine.newScene("t");

    Object& place(std::string name, Vec2 at, float degrees = 0, Object* parent = nullptr) {
        Object& o = scene.createObject(std::move(name), parent);
        o.transform().setPosition({at.x, at.y, 0});
        o.transform().setEulerAngles({0, 0, degrees});
        return o;
    }
    /// A static box.
    BoxCollider2D& box(std::string name, Vec2 at, Vec2 size, float degrees = 0) {
        // It stays static because no Rigidbody2D is added; ball() differs by adding one.
        auto& c = place(std::move(name), at, degrees).addComponent<BoxCollider2D>();
        c.setSize(size);
        return c;
    }
    /// A dynamic ball.
    Rigidbody2D& ball(std::string name, Vec2 at, float radius = 0.25f) {
        Object& o = place(std::move(name), at);
        o.addComponent<CircleCollider2D>().setRadius(radius);
        return o.addComponent<Rigidbody2D>();
    }
    void steps(int n) {
        // Each frame is given exactly one fixed step of time, so n frames stand for n physics
        // steps.
        for (int i = 0; i < n; ++i) engine.frame(Time::kFixedStep);
    }
    Vec2 at(const Object& o) const {
        Vec3 p = o.transform().position();
        return {p.x, p.y};
    }
};

/// Writes every contact callback it gets as "<kind> <other object> @<fixed step>".
class ContactLog : public Behaviour {
public:
    std::vector<std::string> lines;
    std::vector<Collision2D> collisions;

    void onTriggerEnter2D(Collider2D& other) override { add("trigger enter", other); }
    void onTriggerStay2D(Collider2D& other) override { add("trigger stay", other); }
    void onTriggerExit2D(Collider2D& other) override { add("trigger exit", other); }
    void onCollisionEnter2D(const Collision2D& c) override { addCollision("collision enter", c); }
    void onCollisionStay2D(const Collision2D& c) override { addCollision("collision stay", c); }
    void onCollisionExit2D(const Collision2D& c) override { addCollision("collision exit", c); }

    int count(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test. "trigger enter" counts "trigger enter Ball @3" but not a "trigger
        // exit" line.
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }

private:
    void add(const std::string& kind, const Collider2D& other) {
        // The step number lets a test check when a callback came as well as that it came.
        lines.push_back(kind + " " + other.object().name() + " @" + std::to_string(time().fixedStepCount()));
    }
    void addCollision(const std::string& kind, const Collision2D& c) {
        add(kind, *c.collider);
        // Trigger callbacks add a line but no entry here, so indices into the two lists differ
        // once both kinds occur.
        collisions.push_back(c);
    }
};

}  // namespace test2d
