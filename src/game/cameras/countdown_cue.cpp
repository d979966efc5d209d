/*
 * Queues the countdown on the same object's camera sequence unless the glide has already played.
 */
#include "cameras/countdown_cue.h"

#include "cameras/move_camera.h"

void CountdownCue::start() {
    if (MoveCamera::StartPrev) return;
    if (auto* sequence = object().getComponent<MoveCamera>()) sequence->invoke("StartCountDown", delay);
}
