// The end of a ride: the rider thrown off, the wrecked bike, the fail and finish sequences.

#include "bike/rbike.h"
#include "cameras/camera_follow.h"
#include "level/level_handler.h"
#include "menu/sound_manger.h"

namespace {

const engine::Vec3 kWreckThrow{500, 2000, 0};  // newtons on the 3D wreck
const engine::Vec3 kBlastHips{-500, 6000, 0};  // newtons on the ragdoll's hips
// Units below the level's lowest ground at which a falling bike has left the world for good.
constexpr float kFallDepth = 10;

void hide(const engine::Ref<engine::Object>& object) {
    if (object) object->setActive(false);
}

void hideControlGroups(const LevelHandler& level) {
    for (std::size_t i = 0; i < 2 && i < level.Controls.size(); ++i) hide(level.Controls[i]);
}

void hideCurrentBikeControls() {
    if (RBike::obj) hide(RBike::obj->UiControls);
}

engine::Rigidbody3D* hipsBody(const engine::Ref<engine::Object>& ragdoll) {
    if (!ragdoll) return nullptr;
    engine::Object* hips = ragdoll->findChild("Hips001");
    return hips ? hips->getComponent<engine::Rigidbody3D>() : nullptr;
}

}  // namespace

engine::Rigidbody3D* RBike::wreckBody() const {
    return bike3d_col ? bike3d_col->getComponent<engine::Rigidbody3D>() : nullptr;
}

void RBike::failBelowTheWorld() {
    const LevelHandler* level = LevelHandler::mee.get();
    if (!level || !level->lowestGround || LevelHandler::IsFail) return;
    if (transform().position().y < *level->lowestGround - kFallDepth) ConvertBodyTo3D();
}

void RBike::RemoveJoints() {
    // The ragdoll starts from the rider's rest pose, whatever the lean drew last.
    lean_.rest();
    // Carried by the bike the rider's parts stay out of the physics; back in, they start moving
    // with the 3D bike they rode on.
    if (PhChar) {
        const engine::Rigidbody3D* wreck = wreckBody();
        for (engine::Rigidbody3D* part : PhChar->getComponentsInChildren<engine::Rigidbody3D>()) {
            part->simulated = true;
            if (!wreck) continue;
            const engine::Vec3 spin = wreck->angularVelocity();
            const engine::Vec3 arm = part->transform().position() - wreck->transform().position();
            part->setVelocity(wreck->velocity() + engine::Vec3::cross(spin, arm));
            part->setAngularVelocity(spin);
        }
    }
    const engine::Vec2 v = body ? body->velocity() : engine::Vec2{};
    if (engine::Rigidbody3D* hips = hipsBody(PhChar)) hips->setVelocity({3 * v.x, v.y, 0});
    // Carried by the bike the rider's parts need no dynamics and no sweeping; loose, they tumble
    // fast and would pass through the level.
    if (PhChar)
        for (engine::Rigidbody3D* part : PhChar->getComponentsInChildren<engine::Rigidbody3D>()) {
            part->isKinematic = false;
            part->continuousCollision = true;
        }
    hide(rightLeg);
    hide(leftleg);
    hide(righthand);
    hide(lefthand);
}

void RBike::ConvertAnimToPhyChar() {
    RemoveJoints();
    fullset = object().parent();
    if (bike3d_col) {
        bike3d_col->setParent(nullptr);
        object().setParent(bike3d_col.get());
    }
    if (PhChar) PhChar->setParent(nullptr);
    if (holded == 0) holded = 1;
    const engine::Vec2 v = body ? body->velocity() : engine::Vec2{};
    if (engine::Rigidbody3D* wreck = wreckBody()) wreck->setVelocity({2 * v.x, v.y, 0});
}

void RBike::ConvertBodyTo3D() {
    if (LevelHandler::IsFail) return;
    if (soundManger* sound = soundManger::mee.get()) {
        sound->StopSound(sound->mainSource);
        sound->playSound(sound->crash2, sound->extramsource);
        sound->VibrateNow();
    }
    LevelHandler::IsFail = true;
    for (const engine::Ref<engine::WheelJoint2D>& joint : {backwheeljoint, frontwheeljoint, back2wheeljoint})
        if (joint) joint->setEnabled(false);
    if (body) body->setVelocity({0, 0});
    engine::Rigidbody3D* wreck = wreckBody();
    if (wreck) wreck->isKinematic = false;
    if (LevelHandler::mee && LevelHandler::mee->_source) LevelHandler::mee->_source->setVolume(0.3f);
    if (wreck) wreck->addForce(kWreckThrow);
    startRoutine(NotifyLevelFail());
}

void RBike::Exploid() {
    if (object().compareTag("Opponent")) return;
    ConvertBodyTo3D();
    ConvertAnimToPhyChar();
    if (engine::Rigidbody3D* wreck = wreckBody()) wreck->addForce(kWreckThrow);
    if (engine::Rigidbody3D* hips = hipsBody(PhChar)) hips->addForce(kBlastHips);
}

void RBike::ClearBikeSet() {
    for (const engine::Ref<engine::Object>& part : {fullset, bike3d_col, PhChar, AnChar})
        if (part && !part->destroyRequested()) engine().destroy(*part);
    if (UICamera && !UICamera->object().destroyRequested()) engine().destroy(UICamera->object());
}

engine::Routine RBike::NotifyLevelFail() {
    if (LevelHandler* level = LevelHandler::mee.get()) {
        hideControlGroups(*level);
        if (!level->themimage.empty() && level->themimage[0] && level->themimage[0]->parent())
            level->themimage[0]->parent()->setActive(false);
    }
    hideCurrentBikeControls();
    co_await wait(1.0f);
    if (soundManger* sound = soundManger::mee.get()) sound->playSound(sound->failsnd, sound->extramsource);
    if (LevelHandler* level = LevelHandler::mee.get()) {
        if (level->Lfobj) level->Lfobj->setActive(true);
        // By name: the level flow activates the bikes, so the bike never links it back.
        level->call("failpage");
    }
}

engine::Routine RBike::completeDelay() {
    if (LevelHandler* level = LevelHandler::mee.get()) hideControlGroups(*level);
    hideCurrentBikeControls();
    if (body) body->setVelocity({0, 0});
    if (CameraFollow::mee) CameraFollow::mee->spinaround = true;
    co_await wait(0.4f);
    if (body) {
        body->setKinematic(true);
        body->setConstraints(engine::RigidbodyConstraints2D::FreezeAll);
    }
    // A kinematic body keeps its velocity: stopped with the bike, the wheels stay on it.
    for (const engine::Ref<engine::Rigidbody2D>& wheel : {frontwheel, backwheel, back2wheel})
        if (wheel) {
            wheel->setKinematic(true);
            wheel->setVelocity({0, 0});
            wheel->setAngularVelocity(0);
        }
    if (CameraFollow::mee) CameraFollow::mee->follow = false;
    co_await wait(0.6f);
    if (LevelHandler::mee) LevelHandler::mee->call("showLC");
    co_await wait(1.0f);
    if (soundManger* sound = soundManger::mee.get()) sound->playSound(sound->lcsnd, sound->extramsource);
}
