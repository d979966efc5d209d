/*
 * Ties the type and field names used in scene files to C++ classes and member pointers, one chain
 * of calls for each behaviour.
 */
#include "bike/register_bike.h"

#include "bike/ai_rider.h"
#include "bike/collision_tester2d.h"
#include "bike/rbike.h"
#include "bike/rcollision_tester.h"
#include "bike/switch_handler.h"

namespace game {

void registerBikeComponents(engine::ComponentRegistry& registry) {
    // The strings are the scene's keys, so a member can be renamed in C++ as long as its string
    // stays. State such as holded, StruckForwardNum and wheelradius is not listed, so this table
    // gives a scene no way to set it. The wheels matter most: without frontwheel or backwheel,
    // groundProbes returns before it updates the ground hits and BikeDirection.
    registry.add<RBike>("RBike")
        .field("frontwheel", &RBike::frontwheel)
        .field("backwheel", &RBike::backwheel)
        .field("back2wheel", &RBike::back2wheel)
        .field("backwheeljoint", &RBike::backwheeljoint)
        .field("frontwheeljoint", &RBike::frontwheeljoint)
        .field("back2wheeljoint", &RBike::back2wheeljoint)
        .field("FSuspension", &RBike::FSuspension)
        .field("BWheelRod", &RBike::BWheelRod)
        .field("COM", &RBike::COM)
        .field("AnChar", &RBike::AnChar)
        .field("PhChar", &RBike::PhChar)
        .field("bike3d_col", &RBike::bike3d_col)
        .field("Hipp", &RBike::Hipp)
        .field("rightLeg", &RBike::rightLeg)
        .field("leftleg", &RBike::leftleg)
        .field("righthand", &RBike::righthand)
        .field("lefthand", &RBike::lefthand)
        .field("anim_helmet", &RBike::anim_helmet)
        .field("ragdoll_helmet", &RBike::ragdoll_helmet)
        .field("anim_jacket", &RBike::anim_jacket)
        .field("ragdoll_jacket", &RBike::ragdoll_jacket)
        .field("anim_pant", &RBike::anim_pant)
        .field("ragdoll_pant", &RBike::ragdoll_pant)
        .field("movingforce", &RBike::movingforce)
        .field("Raisepower", &RBike::Raisepower)
        .field("BoostSpeed", &RBike::BoostSpeed);
    // IsAi is false unless the scene sets it; an opponent's part needs it true, or its hazard
    // triggers would fail the player's level.
    registry.add<RCollisionTester>("RCollisionTester").field("IsAi", &RCollisionTester::IsAi);
    registry.add<CollisionTester2D>("CollisionTester2D");
    // The two counters are scene fields as well as running state: with numm starting at 50, the
    // first child goes off after 50 reports instead of 100.
    registry.add<switchHandler>("switchHandler")
        .field("switchObj", &switchHandler::switchObj)
        .field("TargetObject", &switchHandler::TargetObject)
        .field("numm", &switchHandler::numm)
        .field("currentObjNum", &switchHandler::currentObjNum);
    registry.add<AiRider>("AiRider")
        .field("speed", &AiRider::speed)
        .field("drive", &AiRider::drive)
        .field("startOffset", &AiRider::startOffset)
        .field("probeLength", &AiRider::probeLength);
}

}  // namespace game
