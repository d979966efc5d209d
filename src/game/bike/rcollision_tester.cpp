/*
 * Turns contacts of a vehicle part into the end of the ride. A solid collision detaches the rider,
 * wrecks the bike, converts the object that was hit and starts a chain of delayed calls: makeslow,
 * makefast, camoff. The chain shares the bike's holded with the trigger handlers: the crash moves
 * it from 0 to 1, and camoff sets it to 2.
 */
#include "bike/rcollision_tester.h"

#include "bike/rbike.h"
#include "cameras/smooth_follow_cs.h"
#include "level/level_handler.h"
#include "objects/collision_converter.h"

namespace {

/// The CollisionConverter on the grandparent of `object`, if there is one.
CollisionConverter* grandparentConverter(const engine::Object& object) {
    const engine::Object* parent = object.parent();
    const engine::Object* grandparent = parent ? parent->parent() : nullptr;
    return grandparent ? grandparent->getComponent<CollisionConverter>() : nullptr;
}

}  // namespace

// The delayed calls pass "makefast" and "camoff" as strings, so these names must match those given
// to invoke.
RCollisionTester::RCollisionTester() {
    operation("makeslow", &RCollisionTester::makeslow);
    operation("makefast", &RCollisionTester::makefast);
    operation("camoff", &RCollisionTester::camoff);
    operation("resetOponent", &RCollisionTester::resetOponent);
}

void RCollisionTester::onCollisionEnter2D(const engine::Collision2D& collision) {
    if (RBike* bike = RBike::obj.get()) {
        // This must come before ConvertBodyTo3D, which zeroes the 2D velocity that is read here.
        // At (10, 2) the hips leave with (30, 2) and the wreck with (20, 2); in the other order
        // both would get zero.
        bike->ConvertAnimToPhyChar();
        bike->ConvertBodyTo3D();
    }
    if (collision.collider)
        if (CollisionConverter* converter = grandparentConverter(collision.collider->object()))
            converter->ConvertCollisionTo3D();
    if (SmoothFollowCs* camera = SmoothFollowCs::mee.get()) camera->player = camera->playerhead;
    makeslow();
}

void RCollisionTester::onTriggerEnter2D(engine::Collider2D& other) {
    engine::Object& trigger = other.object();
    RBike* bike = RBike::obj.get();
    if (trigger.name() == "waterTrigger" && !IsAi && bike) {
        bike->ConvertAnimToPhyChar();
        bike->ConvertBodyTo3D();
    }
    if (trigger.name() == "switchelectric" || trigger.compareTag("completetrig") ||
        trigger.compareTag("wool"))
        return;
    // After the water branch IsFail is already set, so a water trigger keeps its name.
    if (!LevelHandler::IsComplete && !LevelHandler::IsFail && !IsAi) {
        trigger.setName("@hitobj");
        if (bike) bike->ConvertBodyTo3D();
    }
}

void RCollisionTester::onTriggerStay2D(engine::Collider2D& other) {
    const RBike* bike = RBike::obj.get();
    // Only while holded is 1 do touched triggers convert their grandparent; after a collision
    // camoff ends this.
    if (!bike || bike->holded != 1) return;
    if (CollisionConverter* converter = grandparentConverter(other.object()))
        converter->ConvertCollisionTo3D();
}

void RCollisionTester::makeslow() {
    engine().time().setTimeScale(kSlowTimeScale);
    // The delay counts game time: 0.2 s at scale 0.3 lasts about 0.67 s on the clock.
    invoke("makefast", kSlowSeconds);
}

void RCollisionTester::makefast() {
    engine().time().setTimeScale(1);
    invoke("camoff", kCameraOffDelay);
}

void RCollisionTester::camoff() {
    if (RBike::obj) RBike::obj->holded = 2;
}

void RCollisionTester::resetOponent() {}
