/*
 * Makes one chained registration per behaviour: a type name, followed by pairs of a field name and
 * a pointer to the member behind it. The compiler checks the member pointers but not the strings,
 * so renaming a member leaves its field name as it was, and changing a string changes the name
 * that scene files must use. Shared state and values computed at run time are mostly left out.
 */
#include "cameras/register_cameras.h"

#include "cameras/camera_follow.h"
#include "cameras/countdown_cue.h"
#include "cameras/introcam.h"
#include "cameras/move_camera.h"
#include "cameras/scenario_cam_trigger.h"
#include "cameras/smooth_follow_cs.h"
#include "cameras/tap_to_skip.h"
#include "cameras/wheel_vehicle.h"

namespace game {

void registerCameraComponents(engine::ComponentRegistry& registry) {
    // The shared angle is not a field, since MoveCamera::enableCam() sets it and the view mode
    // then pulls on it. distance is just a starting value for the same pull, and awake() clears
    // the view flags outside the menu scene.
    registry.add<SmoothFollowCs>("SmoothFollowCs")
        .field("player", &SmoothFollowCs::player)
        .field("playerhead", &SmoothFollowCs::playerhead)
        .field("distance", &SmoothFollowCs::distance)
        .field("height", &SmoothFollowCs::height)
        .field("Mrotation", &SmoothFollowCs::Mrotation)
        .field("MOffset", &SmoothFollowCs::MOffset)
        .field("heightDamping", &SmoothFollowCs::heightDamping)
        .field("rotationDamping", &SmoothFollowCs::rotationDamping)
        .field("Islongview", &SmoothFollowCs::Islongview)
        .field("Islongview2", &SmoothFollowCs::Islongview2)
        .field("Islongview3", &SmoothFollowCs::Islongview3)
        .field("Islongview4", &SmoothFollowCs::Islongview4)
        .field("Islongview5", &SmoothFollowCs::Islongview5);
    // The glide length is a constant, so i has to fit it together with the delay of CountdownCue:
    // 5 seconds of delay, 3 ticks and 1 second of "Go" add up to the 9 of the glide.
    registry.add<MoveCamera>("MoveCamera")
        .field("Targetobj", &MoveCamera::Targetobj)
        .field("bg", &MoveCamera::bg)
        .field("textstart", &MoveCamera::textstart)
        .field("i", &MoveCamera::i);
    registry.add<CountdownCue>("CountdownCue").field("delay", &CountdownCue::delay);
    registry.add<TapToSkip>("TapToSkip");
    // targetwaypoint lets a path begin at a later waypoint; an index outside the list ends the
    // flight in the first update().
    registry.add<Introcam>("Introcam")
        .field("waypoints", &Introcam::waypoints)
        .field("waypointRadius", &Introcam::waypointRadius)
        .field("loop", &Introcam::loop)
        .field("speed", &Introcam::speed)
        .field("targetwaypoint", &Introcam::targetwaypoint);
    registry.add<WheelVehicle>("WheelVehicle")
        .field("isPlayer", &WheelVehicle::isPlayer)
        .field("handbrake", &WheelVehicle::handbrake)
        .field("speed", &WheelVehicle::speed);
    registry.add<CameraFollow>("CameraFollow")
        .field("follow", &CameraFollow::follow)
        .field("target", &CameraFollow::target)
        .field("targets", &CameraFollow::targets)
        .field("offset", &CameraFollow::offset)
        .field("lerpPositionMultiplier", &CameraFollow::lerpPositionMultiplier)
        .field("lerpRotationMultiplier", &CameraFollow::lerpRotationMultiplier)
        .field("speedometer", &CameraFollow::speedometer)
        .field("vehicle", &CameraFollow::vehicle)
        .field("Axis", &CameraFollow::Axis)
        .field("parenObj", &CameraFollow::parenObj)
        .field("spinaround", &CameraFollow::spinaround)
        .field("Ronce", &CameraFollow::Ronce);
    // start() overwrites each start position whose segment is set. defference1 is not a field
    // because update() computes it.
    registry.add<ScenarioCamTrigger>("ScenarioCamTrigger")
        .field("scenario1", &ScenarioCamTrigger::scenario1)
        .field("scenario2", &ScenarioCamTrigger::scenario2)
        .field("scenario1Trigger", &ScenarioCamTrigger::scenario1Trigger)
        .field("scen1StartPos", &ScenarioCamTrigger::scen1StartPos)
        .field("scen2StartPos", &ScenarioCamTrigger::scen2StartPos);
}

}  // namespace game
