#include "objects/register_objects.h"

#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"
#include "objects/collision_converter.h"
#include "objects/lever_object.h"

namespace game {

void registerObjectComponents(engine::ComponentRegistry& registry) {
    // Every field of the converter is its own state, collected when it wakes.
    registry.add<CollisionConverter>("CollisionConverter");
    registry.add<LeverObject>("LeverObject")
        .field("RotPos", &LeverObject::RotPos)
        .field("TargetObj", &LeverObject::TargetObj)
        .field("falltime", &LeverObject::falltime)
        .field("falldelay", &LeverObject::falldelay)
        .field("RgdBdy", &LeverObject::RgdBdy)
        .field("MTargetObj", &LeverObject::MTargetObj)
        .field("BtnMaterial", &LeverObject::BtnMaterial)
        .field("BtnOrgMaterial", &LeverObject::BtnOrgMaterial)
        .enumField("ObjType", &LeverObject::ObjType,
                   {"RotateIT", "Fallingobj", "hammer1", "spinCircle", "booster", "swtch1", "switch2",
                    "liftswitch1", "liftswitch2", "cubesSnd"})
        .field("timer", &LeverObject::timer)
        .field("Ronce", &LeverObject::Ronce);
}

}  // namespace game
