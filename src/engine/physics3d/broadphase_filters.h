#pragma once
// Inside 3D physics: the broadphase groups and what a Bullet object's user pointer holds, shared
// by the files of Physics3D.

namespace engine::physics3d_detail {

// Broadphase groups. Every mask holds kQuery so that ray casts see everything. Static pieces
// never pair with each other or with static triggers: a prop's trigger resting on the level mesh
// must not fire. Moving colliders (kinematic bodies, body-less colliders that have moved) pair
// with dynamic bodies and with every trigger.
constexpr int kQuery = 1 << 0;
constexpr int kDynamic = 1 << 1;
constexpr int kMoving = 1 << 2;
constexpr int kStatic = 1 << 3;
constexpr int kStaticTrigger = 1 << 4;
constexpr int kMovingTrigger = 1 << 5;

struct Filter {
    int group, mask;
};
constexpr Filter kDynamicFilter{kDynamic,
                                kQuery | kDynamic | kMoving | kStatic | kStaticTrigger | kMovingTrigger};
constexpr Filter kMovingFilter{kMoving, kQuery | kDynamic | kStaticTrigger | kMovingTrigger};
constexpr Filter kStaticFilter{kStatic, kQuery | kDynamic | kMovingTrigger};
constexpr Filter kStaticTriggerFilter{kStaticTrigger, kQuery | kDynamic | kMoving};
constexpr Filter kMovingTriggerFilter{kMovingTrigger, kQuery | kDynamic | kMoving | kStatic};

inline Filter standaloneFilter(bool trigger, bool moving) {
    if (trigger) return moving ? kMovingTriggerFilter : kStaticTriggerFilter;
    return moving ? kMovingFilter : kStaticFilter;
}

// What a collision object's user pointer holds.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

}  // namespace engine::physics3d_detail
