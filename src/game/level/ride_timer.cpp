/*
 * Copies the recorder's time to the running clock each late update and, once the level is
 * complete, fills in the result page a single time. After a failed ride the clock just stays at
 * its final time.
 */
#include "level/ride_timer.h"

#include "level/level_handler.h"
#include "level/ride_recorder.h"

void RideTimer::lateUpdate() {
    const RideRecorder* recorder = engine().find<RideRecorder>();
    if (!recorder || !recorder->riding()) return;
    if (clock) clock->text = game::rideClock(recorder->rideSeconds());
    if (shownResult_ || !recorder->ended() || !LevelHandler::IsComplete) return;
    shownResult_ = true;
    if (clockPanel) clockPanel->setActive(false);
    if (completeTime) {
        std::string line = "TIME " + game::rideClock(recorder->rideSeconds());
        // The recorder has already stored a new best by the time it reports the end, so BEST then
        // equals TIME.
        if (std::optional<double> best = recorder->storedBest()) line += "   BEST " + game::rideClock(*best);
        completeTime->text = line;
    }
    if (newBestCue) newBestCue->setActive(recorder->newBest());
}
