/*
 * Compares the marker's x with the camera's x each frame and moves a segment to the other side of
 * its neighbour when the gap passes a limit. start() records both positions for ResetScenarios()
 * to restore.
 */
#include "cameras/scenario_cam_trigger.h"

#include "cameras/tagged_camera.h"

namespace {

// Limits on how far the marker may be ahead of (positive) or behind the camera, world units.
constexpr float kFarAhead = 30;
constexpr float kVeryFarAhead = 100;
constexpr float kNearAhead = 20;
constexpr float kFarBehind = -60;

/// `segment` at x, keeping the height and depth of `scenario2` (both segments share them).
void placeAt(engine::Object& segment, float x, const engine::Object& scenario2) {
    // Read before the move, so placing scenario2 itself changes only its x.
    const engine::Vec3 reference = scenario2.transform().position();
    segment.transform().setPosition({x, reference.y, reference.z});
}

}  // namespace

ScenarioCamTrigger::ScenarioCamTrigger() {
    operation("ResetScenarios", &ScenarioCamTrigger::ResetScenarios);
}

void ScenarioCamTrigger::start() {
    if (scenario1) scen1StartPos = scenario1->transform().position();
    if (scenario2) scen2StartPos = scenario2->transform().position();
}

void ScenarioCamTrigger::update() {
    // A main camera that is switched off, as during an Introcam flight, is not found here, and the
    // segments then stay put.
    const engine::Camera* camera = game::enabledTaggedCamera(engine(), "MainCamera");
    if (!camera || !scenario1 || !scenario2 || !scenario1Trigger) return;
    engine::Object& first = *scenario1;
    engine::Object& second = *scenario2;
    const float d = scenario1Trigger->transform().position().x - camera->transform().position().x;
    defference1 = d;
    const auto x = [](const engine::Object& o) { return o.transform().position().x; };
    // Order matters, since the first segment is placed from the second's new position. With the
    // first at 0 and d = 120, the second goes to -91 and then the first to -182. From 20 to 30
    // nothing moves.
    if (d > kFarAhead) placeAt(second, x(first) - kSegmentLength, second);
    if (d > kVeryFarAhead) placeAt(first, x(second) - kSegmentLength, second);
    if (d < kNearAhead) placeAt(second, x(first) + kSegmentLength, second);
    if (d < kFarBehind) placeAt(first, x(second) + kSegmentLength, second);
}

void ScenarioCamTrigger::ResetScenarios() {
    if (scenario1) scenario1->transform().setPosition(scen1StartPos);
    if (scenario2) scenario2->transform().setPosition(scen2StartPos);
}
