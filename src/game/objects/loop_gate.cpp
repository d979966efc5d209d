/*
 * When "BikeBody" enters the trigger, hides `entry` and shows `exit`, where set.
 */
#include "objects/loop_gate.h"

#include "engine/physics3d/physics3d.h"

void LoopGate::onTriggerEnter(engine::Collider3D& other) {
    if (other.object().name() != "BikeBody") return;
    if (entry) entry->setActive(false);
    if (exit) exit->setActive(true);
}
