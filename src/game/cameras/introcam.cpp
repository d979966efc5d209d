/*
 * Flies its object from waypoint to waypoint and gives the view back when the path ends, is broken
 * or is skipped. start() either queues the main camera's switch-off and shows the skip image or,
 * if the shared isskiped is already set, restores the ride view at once. A press on the image only
 * sets isskiped; the following update() takes one last step and leaves through endFlight(), which
 * restores the view and destroys the behaviour.
 */
#include "cameras/introcam.h"

#include "cameras/tagged_camera.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

constexpr float kCreatePlayerDelay = 0.1f;  // seconds
constexpr float kSkippedSpeedFactor = 2;

// Returns `to` itself once it is within maxStep, so a step never overshoots and positions can be
// compared exactly afterwards. Otherwise it covers a fraction of the way: 10 units with a step of
// 0.5 gives 0.05 of delta.
engine::Vec3 moveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    const engine::Vec3 delta = to - from;
    const float length = delta.length();
    if (length <= maxStep || length == 0) return to;
    return from + delta * (maxStep / length);
}

}  // namespace

Introcam::Introcam() {
    operation("Createplayer", &Introcam::Createplayer);
}

void Introcam::start() {
    showControls(false);
    if (!isskiped) {
        invoke("Createplayer", kCreatePlayerDelay);
        showSkip(true);
    } else {
        showRide();
    }
}

void Introcam::Createplayer() {
    if (engine::Camera* main = game::taggedCamera(engine(), "MainCamera")) main->setEnabled(false);
}

void Introcam::update() {
    engine::Object* aim = waypoint(targetwaypoint);
    const engine::Object* home = waypoint(0);
    // A path with missing waypoints cannot fly; the level goes on with the ride camera.
    if (!aim || !home) {
        endFlight();
        return;
    }
    engine::Transform& self = transform();
    bool pathOver = false;
    if (engine::Vec3::distance(self.position(), aim->transform().position()) <= waypointRadius) {
        // Past the last index the target wraps to 0. With three waypoints, reaching index 2 gives
        // 3, then 0, and without loop the flight ends in this same frame.
        if (++targetwaypoint >= static_cast<int>(waypoints.size())) {
            targetwaypoint = 0;
            pathOver = !loop;
        }
        // The index may have moved on, so the target is fetched again; an unset next waypoint ends
        // the flight.
        aim = waypoint(targetwaypoint);
        if (!aim) {
            endFlight();
            return;
        }
    }
    const float step = speed * time().deltaTime() * (isskiped ? kSkippedSpeedFactor : 1);
    self.setPosition(moveTowards(self.position(), aim->transform().position(), step));

    // Landing exactly on the first waypoint also ends the flight, even with loop set.
    if (pathOver || isskiped || self.position() == home->transform().position()) {
        endFlight();
        return;
    }
    // Read last, so a press in the frame that ends the flight does not count as a skip.
    if (const engine::Input* input = engine().find<engine::Input>(); input && input->pointer().wentDown)
        clickcontrol(input->pointer().position);
}

engine::Object* Introcam::waypoint(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[static_cast<std::size_t>(index)].get();
}

void Introcam::clickcontrol(engine::Vec2 pos) {
    engine::Object* skip = engine().findOrNull("Skip");
    const engine::Image* image = skip ? skip->getComponent<engine::Image>() : nullptr;
    if (image && image->screenRect().contains(pos)) isskiped = true;
}

// Has to stand being repeated: after an earlier skip, start() calls it and the first update()
// calls it again through endFlight().
void Introcam::showRide() {
    if (engine::Camera* main = game::taggedCamera(engine(), "MainCamera")) main->setEnabled(true);
    if (engine::Camera* flight = game::taggedCamera(engine(), "Cam2")) flight->setEnabled(false);
    showControls(true);
    showSkip(false);
}

void Introcam::endFlight() {
    showRide();
    engine().destroy(*this);
}

void Introcam::showControls(bool shown) {
    const engine::Object* controls = engine().findOrNull("Controls");
    if (!controls) return;
    for (std::size_t c = 0; c < controls->childCount(); ++c)
        if (auto* image = controls->child(c).getComponent<engine::Image>()) image->setEnabled(shown);
}

void Introcam::showSkip(bool shown) {
    const engine::Object* skip = engine().findOrNull("Skip");
    if (auto* image = skip ? skip->getComponent<engine::Image>() : nullptr) image->setEnabled(shown);
}
