/*
 * Passes a press on to the published MoveCamera and deactivates its object once Gamestarted is
 * set.
 */
#include "cameras/tap_to_skip.h"

#include "cameras/move_camera.h"

void TapToSkip::onPointerDown() {
    if (MoveCamera* sequence = MoveCamera::mee.get()) sequence->SkipIntro();
}

void TapToSkip::update() {
    if (MoveCamera::Gamestarted) object().setActive(false);
}
