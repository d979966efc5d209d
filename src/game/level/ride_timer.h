#pragma once

#include "engine/core/core.h"
#include "engine/ui/ui.h"

/// Shows the ride's time: the running clock during the ride, and on the complete page the time,
/// the level's best and a cue when the ride beat it. Reads the ride recorder; stores nothing.
class RideTimer : public engine::Behaviour {
public:
    engine::Ref<engine::Text> clock;          ///< the running clock, mm:ss.cc
    engine::Ref<engine::Object> clockPanel;   ///< hidden once the complete page shows the time
    engine::Ref<engine::Text> completeTime;   ///< the complete page's "TIME ... BEST ..." line
    engine::Ref<engine::Object> newBestCue;   ///< shown on the complete page for a new best

    void lateUpdate() override;

private:
    bool shownResult_ = false;
};
