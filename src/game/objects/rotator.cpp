/*
 * Counts the start delay, turns the object, then faces it to LookObj, all within one update.
 */
#include "objects/rotator.h"

void Rotator::update() {
    if (gameDepended) return;
    const float dt = engine().time().deltaTime();
    delay += dt;
    if (delay >= beginDelay) _enabled = true;
    engine::Transform& t = transform();
    // With Axis (0, 1, 0) and rotationSpeed 2, a frame of 0.02 s turns 2 × 50 × 0.02 = 2 degrees.
    if (_enabled) t.rotate(Axis * (rotationSpeed * 50 * dt));
    if (LookObj) t.lookAt(LookObj->transform().position());
}
