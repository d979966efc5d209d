#pragma once
// Inside 3D physics: how long a moving object (a kinematic body, a body-less collider that has
// moved) has stood still, so that Bullet may leave it asleep.

namespace engine::physics3d_detail {

/// Bullet refreshes the box of every awake moving object at every step, and a kinematic body's
/// velocity from its last two poses, whether it moved or not. Once an object has stood still
/// through enough whole steps, both hold what another still step would give them again, so it may
/// sleep until it moves, bit for bit as if it had stayed awake. It stays awake while it has a pair
/// with a dynamic body, which an awake moving object keeps from sleeping.
struct Stillness {
    int steps = 0;         ///< whole steps since it last moved
    bool moved = false;    ///< moved since the last step began
    bool touched = false;  ///< paired with a dynamic body at the last step

    /// Counts the step about to be taken; true when the object may sleep through it, having stood
    /// still for `stepsToRest` steps before it.
    bool restsThroughStep(int stepsToRest) {
        steps = moved || touched ? 0 : steps + 1;
        moved = false;
        touched = false;
        return steps > stepsToRest;
    }
    /// As after a move: it must stay awake for the coming steps.
    void stir() {
        moved = true;
        steps = 0;
    }
};

}  // namespace engine::physics3d_detail
