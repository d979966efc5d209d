/*
 * Makes the track-object behaviours available to scene files by handing the registry a type name,
 * the C++ class and member pointers to the fields a scene may set. Fields are chained onto the
 * type just added, so a field call belongs to the nearest add above it. The quoted names are what
 * scene data is matched against, so renaming a C++ member leaves existing scenes readable only
 * while its string stays the same.
 */
#include "objects/register_objects.h"

#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"
#include "objects/bridge_generator.h"
#include "objects/collision_converter.h"
#include "objects/hanging_deck.h"
#include "objects/lever_object.h"
#include "objects/loop_gate.h"
#include "objects/rotator.h"
#include "objects/scale_obj.h"

namespace game {

void registerObjectComponents(engine::ComponentRegistry& registry) {
    // Every field of the converter is its own state, collected when it wakes.
    registry.add<CollisionConverter>("CollisionConverter");
    // aa and prevobj are left out because they track the plank made last, which is known only
    // while the bridge is built.
    registry.add<bridgegenrator>("bridgegenrator")
        .field("RefObj", &bridgegenrator::RefObj)
        .field("BridgeLength", &bridgegenrator::BridgeLength)
        .field("Spaces", &bridgegenrator::Spaces)
        .field("startpoint", &bridgegenrator::startpoint)
        .field("endpoint", &bridgegenrator::endpoint);
    // Has no fields: it takes the anchors from the bridgegenrator on its own object.
    registry.add<HangingDeck>("HangingDeck");
    // delay and _enabled are running state, so they are not offered to scenes.
    registry.add<Rotator>("Rotator")
        .field("rotationSpeed", &Rotator::rotationSpeed)
        .field("LookObj", &Rotator::LookObj)
        .field("gameDepended", &Rotator::gameDepended)
        .field("Axis", &Rotator::Axis)
        .field("beginDelay", &Rotator::beginDelay);
    registry.add<ScaleObj>("ScaleObj")
        .field("_xx", &ScaleObj::_xx)
        .field("_yy", &ScaleObj::_yy)
        .field("_time", &ScaleObj::_time)
        .field("_delay", &ScaleObj::_delay)
        .enumField("_easetype", &ScaleObj::_easetype, engine::easeNames())
        .enumField("_looptype", &ScaleObj::_looptype, engine::loopNames())
        .field("IsScale", &ScaleObj::IsScale);
    // The ObjType names carry no numbers, so their order must follow MyEnum: "hammer1" stands
    // third and means 2. A new kind goes at the same place in both lists. S1 and S2 are static,
    // shared by the props, and so are not fields.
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
    registry.add<LoopGate>("LoopGate").field("entry", &LoopGate::entry).field("exit", &LoopGate::exit);
}

}  // namespace game
