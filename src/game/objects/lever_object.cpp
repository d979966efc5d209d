/*
 * Turns 3D trigger contacts into the effects of a prop, chosen by `ObjType`. One-shot effects
 * start on entry, lifts advance while the bike stays, and leaving restores a lift's button and its
 * wait. A switch pair works across objects: entry sets `S1` or `S2`, which all props share, and
 * update() in each active prop watches for both. Timed movements are handed to the tween
 * subsystem, while lifts are stepped here.
 */
#include "objects/lever_object.h"

#include <algorithm>

#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "menu/sound_manger.h"

namespace {

// The match is exact, so the object names "BikeBody" and "jeepCollider" are a contract with the
// vehicle: renaming one makes the props that test for it ignore the vehicle without an error.
bool named(const engine::Collider3D& collider, std::string_view name) {
    return collider.object().name() == name;
}

/// Sends a message to the object holding the collider's object (the bike behind "BikeBody").
void tellParent(const engine::Collider3D& collider, std::string_view message) {
    if (engine::Object* parent = collider.object().parent()) parent->sendMessage(message);
}

}  // namespace

LeverObject::LeverObject() {
    operation("RotateIt", &LeverObject::RotateIt);
    // The name leads to the wrapper, because the coroutine has to be passed to startRoutine() to
    // run.
    operation("RemoveElement", &LeverObject::runRemoveElement);
}

void LeverObject::start() {
    // Static flags outlive a scene. Without this reset, a level loaded after both switches were
    // pressed would begin with its mechanism already moving.
    S1 = false;
    S2 = false;
}

void LeverObject::onTriggerEnter(engine::Collider3D& other) {
    soundManger* sound = soundManger::mee.get();
    switch (ObjType) {
        case MyEnum::cubesSnd:
            if (sound) {
                sound->playSound(sound->crsh1, sound->extramsource);
                sound->playSound(sound->btnsnd2, sound->btn1source);
                sound->VibrateNow();
            }
            // Switching the object off makes this a one-time effect. No name is tested for this
            // kind or for RotateIT, so whichever collider enters first sets it off.
            object().setActive(false);
            break;
        case MyEnum::RotateIT:
            if (sound) {
                sound->playSound(sound->crsh1, sound->extramsource);
                sound->VibrateNow();
            }
            RotateIt();
            object().setActive(false);
            break;
        case MyEnum::Fallingobj:
            if (!named(other, "jeepCollider")) break;
            // Only starts the wait; the object is released 0.6 s later, while the click and the
            // vibration come at once.
            call("RemoveElement");
            if (sound) {
                sound->playSound(sound->btnsnd2, sound->btn1source);
                sound->VibrateNow();
            }
            break;
        case MyEnum::hammer1:
            if (TargetObj) tweenTo(*TargetObj, engine::Loop::PingPong);
            object().setActive(false);
            break;
        case MyEnum::spinCircle:
            if (named(other, "BikeBody")) tellParent(other, "MakeStableinCircle");
            break;
        case MyEnum::booster:
            if (named(other, "BikeBody")) tellParent(other, "SetBoosterForce");
            break;
        case MyEnum::swtch1:
        case MyEnum::switch2:
            if (!named(other, "BikeBody")) break;
            if (sound) {
                sound->playSound(sound->btnsnd2, sound->extramsource);
                // Only the first switch of the pair buzzes.
                if (ObjType == MyEnum::swtch1) sound->VibrateNow();
            }
            (ObjType == MyEnum::swtch1 ? S1 : S2) = true;
            // The pressed look stays, since onTriggerExit() restores the button for the lift kinds
            // only.
            setButton(BtnMaterial);
            break;
        case MyEnum::liftswitch1:
        // Lifts do their work in onTriggerStay(), so entering needs no action.
        case MyEnum::liftswitch2:
            break;
    }
}

void LeverObject::onTriggerStay(engine::Collider3D& other) {
    if (!named(other, "BikeBody")) return;
    // Contacts arrive in the fixed step, so this is the physics step's time.
    const float dt = time().deltaTime();
    if (ObjType == MyEnum::liftswitch1) {
        setButton(BtnMaterial);
        moveLift(dt);
    } else if (ObjType == MyEnum::liftswitch2) {
        // Time adds up over the physics steps. At 0.02 s per step the lift begins to move after
        // about 125 steps, and then 0.15 times as fast as a liftswitch1.
        timer += dt;
        setButton(BtnMaterial);
        if (timer > kLiftWait) moveLift(0.15f * dt);
    }
}

void LeverObject::onTriggerExit(engine::Collider3D& other) {
    // The wait starts over on leaving, so short visits do not add up to 2.5 s.
    timer = 0;
    if ((ObjType == MyEnum::liftswitch1 || ObjType == MyEnum::liftswitch2) && named(other, "BikeBody"))
        setButton(BtnOrgMaterial);
}

void LeverObject::update() {
    // `S1` and `S2` stay true after the press, so without `Ronce` a new tween would start every
    // frame.
    if (!S1 || !S2 || Ronce) return;
    Ronce = true;
    if (MTargetObj) tweenTo(*MTargetObj, engine::Loop::None);
}

void LeverObject::RotateIt() {
    auto* tweens = engine().find<engine::Tweens>();
    if (!tweens || !TargetObj) return;
    tweens->start(engine::rotateTo(*TargetObj, engine::TweenAxes::all(RotPos))
                      .inLocalSpace()
                      .withEase(engine::Ease::Linear)
                      .withTime(falltime)
                      .withDelay(falldelay));
}

void LeverObject::runRemoveElement() {
    startRoutine(RemoveElement());
}

engine::Routine LeverObject::RemoveElement() {
    // Both references are tested after the wait, as either object may have gone in the meantime.
    co_await wait(kFallDelay);
    if (RgdBdy) RgdBdy->isKinematic = false;
    if (TargetObj) TargetObj->setActive(false);
}

void LeverObject::tweenTo(engine::Object& target, engine::Loop loop) {
    auto* tweens = engine().find<engine::Tweens>();
    if (!tweens) return;
    tweens->start(engine::moveLocalTo(target, engine::TweenAxes::all(RotPos))
                      .withEase(engine::Ease::Linear)
                      .withTime(falltime)
                      .withDelay(falldelay)
                      .withLoop(loop));
}

void LeverObject::setButton(const std::shared_ptr<engine::Material>& material) {
    if (!TargetObj) return;
    if (auto* renderer = TargetObj->getComponent<engine::MeshRenderer>()) renderer->setMaterial(material);
}

void LeverObject::moveLift(float factor) {
    if (!MTargetObj) return;
    engine::Transform& t = MTargetObj->transform();
    const engine::Vec3 from = t.localPosition();
    // Each step covers a share of the distance left, so the lift slows as it nears the goal. From
    // 0 toward 10 with a factor of 0.02 it moves 0.2, then 0.196. The clamp keeps a long step from
    // carrying it past `RotPos`.
    t.setLocalPosition(from + (RotPos - from) * std::clamp(factor, 0.0f, 1.0f));
}
