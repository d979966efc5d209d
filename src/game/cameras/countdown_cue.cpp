/*
 * Queues the countdown on the sibling sequence, then polls the level-end flags until one hides it.
 */
#include "cameras/countdown_cue.h"

#include "cameras/move_camera.h"

void CountdownCue::start() {
    if (MoveCamera::StartPrev) {
        setEnabled(false);
        return;
    }
    // With a delay of 5, the ticks fall at 5, 6 and 7 s, "Go" at 8.
    if (auto* sequence = object().getComponent<MoveCamera>()) sequence->invoke("StartCountDown", delay);
}

void CountdownCue::update() {
    if (!game::LevelHandlerShared::IsComplete && !game::LevelHandlerShared::IsFail) return;
    if (auto* sequence = object().getComponent<MoveCamera>())
        for (engine::Object* shown : {sequence->textstart.get(), sequence->bg.get()})
            if (shown) shown->setActive(false);
    setEnabled(false);
}
