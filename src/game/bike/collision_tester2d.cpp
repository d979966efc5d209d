/*
 * Sets the front wheel's constraint again on each contact callback, so a wheel touching nothing
 * keeps the last one it was given. Objects with other names are ignored.
 */
#include "bike/collision_tester2d.h"

#include "cameras/move_camera.h"

void CollisionTester2D::onCollisionStay2D(const engine::Collision2D& /*collision*/) {
    if (object().name() != "coll_front_wheel") return;
    auto* wheel = object().getComponent<engine::Rigidbody2D>();
    if (!wheel) return;
    const bool frozen =
        !MoveCamera::Gamestarted && engine().activeScene().name().find("Game_") != std::string::npos;
    wheel->setConstraints(frozen ? engine::RigidbodyConstraints2D::FreezeRotation
                                 : engine::RigidbodyConstraints2D::None);
}
