/*
 * Assembles the two-wheeled rig from engine components, pushes it along and hashes its poses.
 * build() lays the ground, then makes the body, the wheels and finally the joints, which need both
 * bodies to exist. Callers then alternate drive() with an engine step and may chain hashPoses()
 * from step to step.
 */
#include "rig2d.h"

#include <cmath>

#include "engine/core/pose_hash.h"

namespace rig2d {

using namespace engine;

std::vector<Vec2> terrain(int segments) {
    std::vector<Vec2> points;
    // The end is included: 20 segments give 21 points, from x 0 to 20. Heights stay within 0.6 of
    // zero, the sum of the two amplitudes.
    for (int i = 0; i <= segments; ++i) {
        float x = static_cast<float>(i);
        points.push_back({x, 0.4f * std::sin(x * 0.15f) + 0.2f * std::sin(x * 0.53f)});
    }
    return points;
}

namespace {

Rigidbody2D& wheel(Scene& scene, const char* name, Vec2 at) {
    Object& o = scene.createObject(name);
    o.transform().setPosition({at.x, at.y, 0});
    auto& collider = o.addComponent<CircleCollider2D>();
    collider.setRadius(kWheelRadius);
    collider.setFriction(0.9f);
    auto& body = o.addComponent<Rigidbody2D>();
    body.setMass(kWheelMass);
    return body;
}

WheelJoint2D& joint(Object& on, Rigidbody2D& wheelBody, Vec2 anchor, float angle) {
    auto& j = on.addComponent<WheelJoint2D>();
    j.setAnchor(anchor);
    j.setConnectedBody(&wheelBody);
    JointSuspension2D s = j.suspension();
    s.angle = angle;
    s.frequency = kSpringHz;
    s.dampingRatio = kDampingRatio;
    j.setSuspension(s);
    return j;
}

}  // namespace

Rig build(Scene& scene, int segments) {
    return build(scene, terrain(segments));
}

Rig build(Scene& scene, std::vector<Vec2> ground) {
    scene.createObject("Terrain").addComponent<EdgeCollider2D>().setPoints(std::move(ground));

    Object& bodyObject = scene.createObject("RigBody");
    bodyObject.transform().setPosition({kStart.x, kStart.y, 0});
    bodyObject.addComponent<BoxCollider2D>().setSize(kBodySize);
    Rig rig;
    rig.body = &bodyObject.addComponent<Rigidbody2D>();
    rig.body->setMass(kBodyMass);
    // The wheels start right on their anchors, the back one at (1.4, 0.75), so the joints have no
    // gap to close on the first step.
    rig.backWheel = &wheel(scene, "BackWheel", kStart + kBackAnchor);
    rig.frontWheel = &wheel(scene, "FrontWheel", kStart + kFrontAnchor);
    // Back before front: the tests take joint 0 as the back one and joint 1 as the front.
    joint(bodyObject, *rig.backWheel, kBackAnchor, 90);
    joint(bodyObject, *rig.frontWheel, kFrontAnchor, 105);
    return rig;
}

void drive(const Rig& rig) {
    Vec2 d = rig.frontWheel->position() - rig.backWheel->position();
    float length = d.length();
    // Dividing by the length keeps the push at kDriveForce whatever the wheel spacing; the length
    // check avoids dividing by zero. Above kTopSpeed the push stops but nothing brakes, so a slope
    // can still carry the rig faster.
    if (length > 0 && rig.body->velocity().x < kTopSpeed) rig.body->addForce(d * (kDriveForce / length));
}

std::uint64_t hashPoses(const Rig& rig, std::uint64_t seed) {
    PoseHash hash(seed);
    // The order is part of the hash, so swapping bodies here changes stored values.
    for (const Rigidbody2D* b : {rig.body, rig.backWheel, rig.frontWheel}) {
        hash.add(b->transform().position());
        hash.add(b->transform().rotation());
    }
    return hash.value();
}

}  // namespace rig2d
