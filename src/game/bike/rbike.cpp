/*
 * Sets up the player's bike and runs its engine sound, outfit and timed forces. awake matches
 * wheel joints to wheels, and start relies on that result when it checks the parts, creates the
 * controls and publishes the bike through obj. Sound goes through the level controller's audio
 * source: a starting clip first, then the engine loop after a delay, with update adjusting volume
 * and pitch from then on. Delayed actions are called by name, using the operations registered in
 * the constructor.
 */
#include "bike/rbike.h"

#include "cameras/smooth_follow_cs.h"
#include "controls/controls_script.h"
#include "core/stored_keys.h"
#include "engine/audio/audio.h"
#include "engine/store/store.h"
#include "level/level_handler.h"

namespace game {

// Sound counts as on only for the exact stored value "on"; a missing store or a different value
// means silence.
bool soundsOn(const engine::Engine& engine) {
    const engine::Store* store = engine.find<engine::Store>();
    return store && store->getString(game::keys::sounds) == "on";
}

}  // namespace game

namespace {

constexpr const char* kControlsResource = "UICamera(Controls)";
constexpr float kEngineLoopDelay = 2.1f;  // seconds of game time after start-up

void setMainTexture(engine::MeshRenderer* renderer, const std::shared_ptr<engine::Texture>& texture) {
    if (renderer && renderer->material) renderer->material->mainTexture = texture;
}

}  // namespace

RBike::RBike() {
    // The strings must match those passed to invoke, such as "startsounds" and "ResetForce" below,
    // so a method can't be renamed on one side alone.
    operation("startsounds", &RBike::startsounds);
    operation("disableRot", &RBike::disableRot);
    operation("ResetForce", &RBike::ResetForce);
    operation("MakeStableinCircle", &RBike::MakeStableinCircle);
    operation("SetBoosterForce", &RBike::SetBoosterForce);
    operation("ConvertAnimToPhyChar", &RBike::ConvertAnimToPhyChar);
    operation("ConvertBodyTo3D", &RBike::ConvertBodyTo3D);
    operation("Exploid", &RBike::Exploid);
    operation("ClearBikeSet", &RBike::ClearBikeSet);
    operation("NotifyLevelFail", &RBike::runNotifyLevelFail);
    operation("completeDelay", &RBike::runCompleteDelay);
}

void RBike::keepAwake(engine::Object& vehicle) {
    if (auto* own = vehicle.getComponent<engine::Rigidbody2D>()) own->setCanSleep(false);
    // Wheels are separate bodies reached through their joints, so each needs the setting too; a
    // joint without a connected body is skipped.
    for (engine::WheelJoint2D* joint : vehicle.getComponents<engine::WheelJoint2D>())
        if (engine::Rigidbody2D* wheel = joint->connectedBody()) wheel->setCanSleep(false);
}

void RBike::awake() {
    keepAwake(object());
    for (engine::WheelJoint2D* joint : object().getComponents<engine::WheelJoint2D>()) {
        const engine::Rigidbody2D* wheel = joint->connectedBody();
        if (!wheel) continue;
        // Joints are recognised by the body they hold and not by their order on the object. A
        // wheel field left empty matches nothing, since unconnected joints were skipped above.
        if (wheel == frontwheel.get()) frontwheeljoint = joint;
        if (wheel == backwheel.get()) backwheeljoint = joint;
        if (wheel == back2wheel.get()) back2wheeljoint = joint;
    }
}

bool RBike::hasRideParts() {
    // A bike missing a body, a wheel or a wheel's joint would sit still for the whole run: broken
    // content stops the run naming the part, as a bad file does.
    const std::pair<bool, const char*> parts[] = {
        {body.get() != nullptr, "no Rigidbody2D on its own object"},
        {frontwheel.get() != nullptr, "no front wheel (field \"frontwheel\")"},
        {backwheel.get() != nullptr, "no back wheel (field \"backwheel\")"},
        {frontwheeljoint.get() != nullptr, "no WheelJoint2D holding its front wheel"},
        {backwheeljoint.get() != nullptr, "no WheelJoint2D holding its back wheel"},
    };
    // Reports the first missing part in table order and stops there. The second back wheel isn't
    // in the table, so a bike may go without one.
    for (const auto& [present, missing] : parts)
        if (!present) {
            engine().fail("RBike on '" + object().path() + "': " + missing);
            return false;
        }
    return true;
}

void RBike::start() {
    // The outfit chosen in the garage, handed over class-wide from the menu scene.
    using Outfit = game::BikeUpgradeShared;
    // An outfit piece that wasn't chosen leaves the current texture in place.
    if (Outfit::chosenHelmet) SetHelmetTexture(Outfit::chosenHelmet);
    if (Outfit::chosenJacket) SetCharJacketTexture(Outfit::chosenJacket);
    if (Outfit::chosenPant) SetCharPantTexture(Outfit::chosenPant);
    // Must be fetched before hasRideParts, which tests it.
    body = object().getComponent<engine::Rigidbody2D>();
    if (!hasRideParts()) return;
    // Captured before the rider is moved under the 3D bike at the end of this method.
    if (PhChar) lean_.capture(*PhChar);
    UiControls = engine().instantiatePrefab(kControlsResource);
    if (!UiControls) {
        engine::log::error("RBike on '" + object().path() + "' cannot start without the resource \"" +
                           kControlsResource + "\"");
        return;
    }
    UICamera = UiControls->getComponentInChildren<engine::Camera>(true);
    LeanJoyStick = engine().findOrNull("LeanJoyStick");
    // Published only after the part check and the controls have succeeded. AiRider waits for this
    // pointer before placing itself, so it stays put if this bike fails to start.
    obj = this;
    if (body && COM) {
        const engine::Vec3 com = COM->transform().localPosition();
        body->setCenterOfMass({com.x, com.y});
    }
    if (SmoothFollowCs::mee) {
        SmoothFollowCs::mee->player = object().childCount() > 0 ? &object().child(0) : nullptr;
        SmoothFollowCs::mee->playerhead = &object();
    }
    if (frontwheel)
        if (auto* circle = frontwheel->object().getComponent<engine::CircleCollider2D>())
            wheelradius = circle->radius();
    holded = 0;
    LevelHandler* level = LevelHandler::mee.get();
    if (level && (level->lvlNum == 2 || level->lvlNum == 7 || level->lvlNum == 36))
        if (auto* controls = UiControls->getComponentInChildren<ControlsScript>(true)) controls->ChangePos();
    std::vector<engine::WheelJoint2D*> joints = object().getComponents<engine::WheelJoint2D>();
    if (joints.size() >= 2) {
        // The angles go by the order of the joint components, not by front and back: the first
        // gets 90 degrees, straight up, and the second 105, tilted 15 from that. Reading and
        // setting back the whole suspension keeps its other values.
        engine::JointSuspension2D first = joints[0]->suspension();
        first.angle = 90;
        joints[0]->setSuspension(first);
        engine::JointSuspension2D second = joints[1]->suspension();
        second.angle = 105;
        joints[1]->setSuspension(second);
    } else {
        engine::log::error("RBike on '" + object().path() + "' needs two wheel joints on its body");
    }
    if (level && level->_source) {
        level->_source->setVolume(game::soundsOn(engine()) ? 0.5f : 0.0f);
        level->_source->setClip(level->starting);
        level->_source->play();
    }
    invoke("startsounds", kEngineLoopDelay);
    // While riding the ragdoll's parts are kinematic and ride along on the 3D bike, so a wreck that
    // falls with the rider still on it takes the rider with it; they come loose at the throw-off.
    if (PhChar && bike3d_col) PhChar->setParent(bike3d_col.get());
}

void RBike::update() {
    if (enableEnginesound) VehicleSounds();
}

void RBike::startsounds() {
    // Set before the checks, so update begins adjusting the sound even when no engine clip can be
    // chosen; in that case the current clip is left as it is.
    enableEnginesound = true;
    LevelHandler* level = LevelHandler::mee.get();
    if (!level || !level->_source) return;
    const int index = level->vehiclsndnum;
    if (index < 0 || index >= static_cast<int>(level->vehiclesound.size())) {
        engine::log::error("RBike: no engine sound " + std::to_string(index) + " on the level controller");
        return;
    }
    level->_source->setClip(level->vehiclesound[index]);
    level->_source->play();
}

void RBike::VehicleSounds() {
    LevelHandler* level = LevelHandler::mee.get();
    if (!level || !level->_source || !body) return;
    engine::AudioSource& source = *level->_source;
    const float vx = body->velocity().x;
    const float v = _vertical;
    // Read again on each call, so a change of the sound setting takes effect during the ride.
    source.setVolume(game::soundsOn(engine()) ? 0.3f : 0.0f);
    // Under throttle or above speed 5, the pitch changes only while the rolling clip is set; at
    // rest, the next line asks the same of the idle clip. Coasting at speed 3 with no throttle
    // passes both tests and lowers the pitch.
    if ((v > 0.5f || v < -0.5f || vx > 5) && source.clip() != level->rolling) return;
    if (v == 0 && vx > -1 && vx < 1 && source.clip() != level->idle) return;
    float pitch = source.pitch();
    if (v == 0)
        pitch -= 0.01f;
    else if (v > 0.5f)
        pitch += 0.005f;
    else
        return;
    // The steps are per call and not scaled by time: rising from 1.0 to 2.3 takes about 260 calls,
    // and falling back about 130.
    source.setPitch(std::clamp(pitch, 1.0f, 2.3f));
}

void RBike::SetHelmetTexture(std::shared_ptr<engine::Texture> texture) {
    // Both versions of the rider get the texture, so the outfit stays the same when one replaces
    // the other.
    setMainTexture(anim_helmet.get(), texture);
    setMainTexture(ragdoll_helmet.get(), texture);
}

void RBike::SetCharJacketTexture(std::shared_ptr<engine::Texture> texture) {
    setMainTexture(anim_jacket.get(), texture);
    setMainTexture(ragdoll_jacket.get(), texture);
}

void RBike::SetCharPantTexture(std::shared_ptr<engine::Texture> texture) {
    setMainTexture(anim_pant.get(), texture);
    setMainTexture(ragdoll_pant.get(), texture);
}

void RBike::MakeStableinCircle() {
    InCircleRot = true;
    invoke("disableRot", 1.0f);
}

void RBike::disableRot() {
    InCircleRot = false;
}

void RBike::SetBoosterForce() {
    if (!body) return;
    const float vx = body->velocity().x;
    // Needs a forward speed of at least 5 and no boost already marked as running, which keeps
    // pushes from stacking up.
    if (!Isbooster && vx >= 5) startRoutine(AddBForce(vx));
}

engine::Routine RBike::AddBForce(float val) {
    for (int push = 0; push < 100; ++push) {
        // val is the speed at the start of the boost, so the push doesn't grow as the bike gains
        // speed. The body is tested on each pass because it may disappear during a wait. A hundred
        // waits of 0.01 make the boost last about a second or longer.
        if (body) body->addForce(BikeDirection * (val * BoostSpeed));
        Isbooster = true;
        co_await wait(0.01f);
    }
    Isbooster = false;
}

void RBike::AddExtraForce(int totalforce, float delay) {
    movingforce = totalforce;
    invoke("ResetForce", delay);
}

void RBike::ResetForce() {
    // Returns to this fixed value, not to whatever the force was before AddExtraForce.
    movingforce = 1500;
}

void RBike::runNotifyLevelFail() {
    // The registered operation is a plain method, so this wrapper is what starts the routine;
    // runCompleteDelay does the same for completeDelay.
    startRoutine(NotifyLevelFail());
}

void RBike::runCompleteDelay() {
    startRoutine(completeDelay());
}
