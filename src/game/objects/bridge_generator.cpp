#include "objects/bridge_generator.h"

#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"

namespace {

/// Hangs the joint of type J on `holder` from the body of type B on `to`; false when either is
/// missing.
template <class J, class B>
bool link(engine::Object& holder, engine::Object& to) {
    auto* joint = holder.getComponent<J>();
    auto* body = to.getComponent<B>();
    if (!joint || !body) return false;
    if constexpr (std::is_same_v<J, engine::HingeJoint3D>)
        joint->connectedBody = body;
    else
        joint->setConnectedBody(body);
    return true;
}

}  // namespace

void bridgegenrator::onEnable() {
    if (built_) return;
    built_ = true;
    build();
}

void bridgegenrator::build() {
    if (BridgeLength < 2) return;
    if (!RefObj || !startpoint) {
        engine::log::error("bridgegenrator on '" + object().path() + "' needs RefObj and startpoint");
        return;
    }
    engine::Object& start = startpoint->object();
    // Our tracks run along x (z is depth): a row of planks along z would stand across the ride.
    // The row runs toward the end anchor, so a bridge on a track ridden leftward goes leftward.
    const bool leftward =
        endpoint && endpoint->object().transform().position().x < start.transform().position().x;
    const engine::Vec3 along{leftward ? -1.0f : 1.0f, 0, 0};
    const engine::Quat rotation = start.transform().localRotation();

    for (int i = 1; i <= BridgeLength - 1; ++i) {
        engine::Object* previous = prevobj ? &prevobj->object() : nullptr;
        engine::Vec3 position = previous ? previous->transform().position() + along * Spaces
                                         : start.transform().position() + along * kFirstGap;
        engine::Object& plank = engine().instantiate(*RefObj, &object(), position, rotation);
        aa = plank;
        engine::Object& holder = previous ? *previous : start;
        if (!link<engine::HingeJoint3D, engine::Rigidbody3D>(plank, holder))
            engine::log::error("bridgegenrator on '" + object().path() + "': plank " + std::to_string(i) +
                               " has no hinge joint or the body before it none");
        link<engine::HingeJoint2D, engine::Rigidbody2D>(plank, holder);
        prevobj = plank.getComponent<engine::Rigidbody3D>();
        if (i == BridgeLength - 1 && endpoint) {
            link<engine::HingeJoint3D, engine::Rigidbody3D>(endpoint->object(), plank);
            link<engine::HingeJoint2D, engine::Rigidbody2D>(endpoint->object(), plank);
        }
        // Linked before it wakes, so its joints are made at the first step, from where it lies.
        plank.setActive(true);
        if (!prevobj) {
            engine::log::error("bridgegenrator on '" + object().path() + "': the plank has no 3D body");
            return;
        }
    }
}
