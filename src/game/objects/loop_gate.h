#pragma once

#include "engine/core/core.h"

namespace engine {
class Collider3D;
}

/// The switch inside a loop of track. The arc the bike climbs in on and the arc it comes down
/// to the ground on cross each other near the bottom, so only one of them may be solid at a time:
/// the bike body ("BikeBody") passing this trigger, past the top, hides `entry` and shows `exit`.
/// A bike that never gets that far rolls back out the way it came in.
class LoopGate : public engine::Behaviour {
public:
    engine::Ref<engine::Object> entry;  ///< the entry arc's collider, solid from the start
    engine::Ref<engine::Object> exit;   ///< the exit arc's collider, hidden until the bike passes

    void onTriggerEnter(engine::Collider3D& other) override;
};
