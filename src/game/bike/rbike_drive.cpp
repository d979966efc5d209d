// The physics step of the bike: controls, lean, drive decision, camera hints, ground probes,
// attitude and ground drive, wheel spin in the air, visual suspension.

#include <cmath>

#include "bike/control_sampling.h"
#include "bike/rbike.h"
#include "cameras/smooth_follow_cs.h"
#include "level/level_handler.h"

namespace {

constexpr float kLeanRate = 80;             // degrees/s of angular velocity per unit of lean
constexpr float kGroundDrive = 500;         // newtons per unit of throttle
constexpr float kGroundDriveTop = 13;       // no ground drive above this forward speed
constexpr float kGroundDriveReverse = -15;  // nor below this backward speed
constexpr float kLoopAngularVelocity = 150;

engine::Vec2 normalised(engine::Vec2 v) {
    const float length = v.length();
    return length > 1e-5f ? v / length : engine::Vec2{};
}

engine::Vec2 flat(engine::Vec3 v) {
    return {v.x, v.y};
}

// The probe looks for ground from r below the wheel's centre down another r. A ray that starts
// inside solid ground counts as hitting it, but the level's ground is a line, and Box2D reports
// no hit from inside a shape: so the ray runs from the wheel's centre (its own circle is never hit
// from inside) down to the same far end, which finds the surface wherever the probe's ray would
// start within or below it.
std::optional<engine::RaycastHit2D> probe(const engine::Physics2D& physics, engine::Vec2 wheel,
                                          engine::Vec2 up, float r) {
    return physics.raycast(wheel, -up, 2 * r);
}

}  // namespace

void RBike::fixedUpdate() {
    if (LevelHandler::IsComplete || holded == 1 || !body) return;
    failBelowTheWorld();

    game::sampleControls(*this);
    angvel = -kLeanRate * _horizontal;

    const float vx = body->velocity().x;
    const float ez = transform().eulerAngles().z;
    const LevelHandler* level = LevelHandler::mee.get();
    if (level && level->needReverseControls)
        reversedDriveDecision(vx, ez);
    else
        driveDecision(vx, ez);

    cameraHints(vx);
    groundProbes();
    attitude(vx);
    visualSuspension();
    showLean();
}

void RBike::driveDecision(float vx, float /*ez*/) {
    const float v = _vertical;
    if (v > 0 && _horizontal == 0) {
        aa = 200;
        pushHips({static_cast<float>(-aa), 400, 0});
        if (v < 0.6f || (0.1f < vx && vx < 1.5f)) {
            if (v == 1 && vx <= 0.3f)
                StruckForwardNum += 1;
            else
                angvel = v * static_cast<float>(Raisepower);
        } else if (v > 0.8f && vx < 5) {
            angvel = -v;
        }
        if (StruckForwardNum >= 3) {
            angvel = -kLeanRate * v;
            addDriveForce(1);
            StruckForwardNum -= 0.4f;
        }
        // The launch kick: the first throttle steps lift the nose hard.
        if (v < 0.3f) angvel = 160;
    } else if (v < 0) {
        if (v > -0.5f || vx > -1.5f) {
            addDriveForce(1);
            angvel = 120 * v;
        }
    }
}

void RBike::reversedDriveDecision(float vx, float ez) {
    const float v = _vertical;
    if (v > 0 && _horizontal == 0) {
        aa = 200;
        pushHips({static_cast<float>(-aa), 400, 0});
        if (v == 1 && -1.5f < vx && vx <= -0.1f && ez > 340) {
            angvel = -120 * v;
            addDriveForce(1);
        } else if (v == 1 && vx > -0.5f && ez < 340) {
            angvel = kLeanRate * v;
            addDriveForce(1);
        } else {
            addDriveForce(0.2f);
        }
    } else if (v < 0) {
        if (v == -1 && -1.5f < vx && vx <= 0 && ez > 340) angvel = -120 * v;
        addDriveForce(0.2f);
    }
}

void RBike::cameraHints(float vx) const {
    SmoothFollowCs* camera = SmoothFollowCs::mee.get();
    if (!camera) return;
    if (vx <= 8 && _vertical < 0) {
        camera->Islongview = false;
        camera->Islongview2 = false;
        camera->Islongview3 = false;
    }
    if (vx >= 16) {
        camera->Islongview = false;
        camera->Islongview3 = false;
        camera->Islongview2 = true;
    }
}

void RBike::groundProbes() {
    const engine::Physics2D* physics = engine().find<engine::Physics2D>();
    if (!physics || !frontwheel || !backwheel) return;
    const engine::Vec2 up = flat(transform().up());
    const float r = wheelradius + 0.01f;
    rayHit_front = probe(*physics, flat(frontwheel->transform().position()), up, r);
    rayHit_back = probe(*physics, flat(backwheel->transform().position()), up, r);
    BikeDirection = normalised(frontwheel->position() - backwheel->position());
}

void RBike::attitude(float vx) {
    const bool back = rayHit_back.has_value();
    const bool front = rayHit_front.has_value();
    // The slow tests compare in double, so the float nearest 0.2 (just above it) counts as moving.
    const bool nearlyStopped = static_cast<double>(vx) <= 0.2;
    if (back && angvel >= 0) ApplyTorqueBike();
    if (angvel > 0) body->setAngularVelocity(angvel);
    if (angvel < 0) {
        if (InCircleRot) {
            body->setAngularVelocity(kLoopAngularVelocity);
        } else if (back) {
            if (!front) body->setAngularVelocity(angvel);
            ApplyTorqueBike();
            if (nearlyStopped) body->setAngularVelocity(angvel);
            if (frontwheel) frontwheel->addTorque(-500 * _vertical);
        } else {
            if (!front) body->setAngularVelocity(angvel);
            if (nearlyStopped) body->setAngularVelocity(angvel);
        }
    }
    if (!back) {
        if (backwheel) backwheel->addTorque(-100 * _vertical);
        if (back2wheel) back2wheel->addTorque(-100 * _vertical);
    }
}

void RBike::ApplyTorqueBike() {
    const float vx = body->velocity().x;
    if (vx >= kGroundDriveReverse && vx <= kGroundDriveTop)
        body->addForce(BikeDirection * (kGroundDrive * _vertical));
}

void RBike::visualSuspension() {
    if (FSuspension && frontwheel) FSuspension->transform().setPosition(frontwheel->transform().position());
    if (BWheelRod && backwheel) {
        engine::Transform& rod = BWheelRod->transform();
        const engine::Vec3 d = backwheel->transform().position() - rod.position();
        const engine::Vec3 e = rod.eulerAngles();
        rod.setEulerAngles({e.x, e.y, std::atan2(d.y, d.x) * 57.29578f});
    }
}

void RBike::showLean() {
    if (!PhChar) return;
    // The controls tip the bike clockwise for a positive lean; the rider's frame is mirrored on a
    // bike turned round to ride toward -x.
    const float mirrored = (PhChar->transform().rotation() * engine::Vec3{0, 0, 1}).z < 0 ? -1.0f : 1.0f;
    lean_.step(_horizontal * mirrored, time().fixedDeltaTime());
}

void RBike::addDriveForce(float scale) {
    body->addForce(BikeDirection * (scale * _vertical * static_cast<float>(movingforce)));
}

void RBike::pushHips(engine::Vec3 force) const {
    if (!Hipp) return;
    if (auto* hips = Hipp->getComponent<engine::Rigidbody3D>()) hips->addForce(force);
}
