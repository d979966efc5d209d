#pragma once

#include <vector>

#include "core/shared_instances.h"
#include "engine/core/core.h"

/// A fly-through along waypoints, seen through the camera tagged "Cam2" while the main camera and
/// the on-screen controls are hidden, with a tappable "Skip" image. Once the player skips, every
/// later fly-through of the run ends in its first frame.
///
/// A path that does not loop hands back to the main camera after its last waypoint, just as a
/// skip does (without counting as one), so the level always goes on.
class Introcam : public engine::Behaviour, public game::IntrocamShared {
public:
    Introcam();

    std::vector<engine::Ref<engine::Object>> waypoints;  ///< the path, in order
    float waypointRadius = 1;                            ///< world units at which a waypoint is reached
    bool loop = false;                                   ///< start the path again after the last waypoint
    float speed = 2;                                     ///< world units per second
    int targetwaypoint = 0;                              ///< index of the waypoint flown to

    /// Switches the main camera off for the flight.
    void Createplayer();
    /// Counts a press at `pos` (screen pixels, bottom-left origin) on the "Skip" image as a skip.
    void clickcontrol(engine::Vec2 pos);

    void start() override;
    void update() override;

private:
    /// The waypoint at `index`, or null when there is none or it is unset.
    engine::Object* waypoint(int index) const;
    /// Main camera and controls back on, fly-through camera and "Skip" off.
    void showRide();
    /// Hands back to the ride and removes this behaviour.
    void endFlight();
    /// Shows or hides the images directly under "Controls".
    void showControls(bool shown);
    void showSkip(bool shown);
};
