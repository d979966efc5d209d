// What the bike body does when its colliders meet the level's 2D triggers.

#include "bike/rbike.h"
#include "cameras/camera_follow.h"
#include "level/level_handler.h"
#include "menu/sound_manger.h"

// The finish branch needs both flags clear and sets IsComplete itself, so a second bike collider
// entering the same trigger does not repeat it, and a failed ride cannot finish.
void RBike::onTriggerEnter2D(engine::Collider2D& other) {
    engine::Object& trigger = other.object();
    if (trigger.compareTag("completetrig") && !LevelHandler::IsComplete && !LevelHandler::IsFail) {
        LevelHandler* level = LevelHandler::mee.get();
        if (level && level->FinalCam) level->FinalCam->setActive(true);
        if (CameraFollow::mee) CameraFollow::mee->follow = false;
        if (trigger.childCount() > 0) trigger.child(0).setActive(true);
        if (UiControls) UiControls->setActive(false);
        // From here on fixedUpdate returns at once, so no drive force works against the stop that
        // completeDelay makes.
        LevelHandler::IsComplete = true;
        if (level && level->_source) level->_source->stop();
        if (soundManger* sound = soundManger::mee.get()) {
            sound->StopSound(sound->mainSource);
            sound->effectSound(sound->finishline, sound->extramsource);
            sound->VibrateNow();
        }
        if (level && level->_source) level->_source->setVolume(0);
        // The routine stops the bike and starts the camera's orbit, freezes the body after 0.4 s
        // and calls showLC another 0.6 s later, about 1 s after the finish.
        startRoutine(completeDelay());
    }
    if (trigger.compareTag("electric")) ConvertBodyTo3D();
}

void RBike::onTriggerStay2D(engine::Collider2D& other) {
    if (other.object().name() == "switchelectric") other.object().sendMessage("keepPress");
}

void RBike::onTriggerExit2D(engine::Collider2D& other) {
    if (other.object().name() == "switchelectric") other.object().sendMessage("LeavePress");
}
