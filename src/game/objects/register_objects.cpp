#include "objects/register_objects.h"

#include "objects/collision_converter.h"

namespace game {

void registerObjectComponents(engine::ComponentRegistry& registry) {
    // Every field of the converter is its own state, collected when it wakes.
    registry.add<CollisionConverter>("CollisionConverter");
}

}  // namespace game
