#include "cameras/smooth_follow_cs.h"

#include <array>
#include <cmath>

#include "bike/rbike.h"
#include "level/level_handler.h"

namespace {

/// Where one view mode pulls the camera: a target and a rate factor (per second) for each value.
struct ViewMode {
    float distance, distanceRate;
    float angle, angleRate;
};

// Indexed by the first flag set (Islongview .. Islongview5); the last row applies when none is.
constexpr std::array<ViewMode, 6> kViewModes{{
    {15, 0.95f, 0, 1},
    {17, 1, 5, 1},
    {21, 1, 10, 1},
    {3, 0.5f, 120, 1},
    {26, 0.5f, 5, 0.5f},
    {16, 0.95f, 0, 1},
}};

constexpr int kLevelAtBikeHeight = 17;

}  // namespace

namespace game {

float lerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0) delta += 360;
    if (delta > 180) delta -= 360;
    return from + delta * engine::clamp01(t);
}

}  // namespace game

SmoothFollowCs::SmoothFollowCs() {
    operation("ChangeCam", &SmoothFollowCs::ChangeCam);
}

void SmoothFollowCs::awake() {
    mee = this;
    if (engine().activeScene().name() == kMenuScene) {
        Islongview4 = true;
    } else {
        Islongview = Islongview2 = Islongview3 = Islongview4 = Islongview5 = false;
    }
}

void SmoothFollowCs::ChangeCam() {
    const LevelHandler* level = LevelHandler::mee.get();
    if (level && level->lvlNum == kLevelAtBikeHeight) {
        height = 0;
        Mrotation = 0;
    }
}

void SmoothFollowCs::lateUpdate() {
    Cam();
    // After the placement, so a new distance or angle shows one frame later.
    applyViewMode();
}

void SmoothFollowCs::Cam() {
    engine::Object* target = player.get();
    if (!target) return;
    const std::string& scene = engine().activeScene().name();
    // A settled crash freezes the ride camera; the garage bike never does.
    const RBike* bike = RBike::obj.get();
    if (scene != kMenuScene && bike && bike->holded == 2) return;

    const float dt = time().deltaTime();
    const engine::Transform& aim = target->transform();
    const engine::Vec3 targetPosition = aim.position();
    // A target turned round to ride toward −x (a reversed level) is still watched from the
    // scenery's side of the track, with the side angle mirrored so the camera looks ahead of it.
    const float heading = aim.eulerAngles().y;
    const float wantedHeading =
        aim.forward().z < 0 ? heading - 180 - (angle + Mrotation) : heading + angle + Mrotation;
    const float wantedHeight = targetPosition.y + height;

    engine::Transform& self = transform();
    const float turned = game::lerpAngle(self.eulerAngles().y, wantedHeading, rotationDamping * dt);
    // The camera's own height carries MOffset; blend from the height without it, or the offset
    // would be added again every frame and the camera would climb (even with time stopped).
    const float currentHeight =
        engine::lerp(self.position().y - MOffset.y, wantedHeight, engine::clamp01(heightDamping * dt));

    const float radians = turned * engine::kDegToRad;
    const engine::Vec3 position{targetPosition.x - std::sin(radians) * distance, currentHeight,
                                targetPosition.z - std::cos(radians) * distance};
    self.setPosition(position + MOffset);

    // The menu scene frames the garage bike from the orientation the scene gave the camera.
    if (scene.find("MENU") != std::string::npos) return;
    self.lookAt(targetPosition + MOffset);
}

void SmoothFollowCs::applyViewMode() {
    const bool flags[] = {Islongview, Islongview2, Islongview3, Islongview4, Islongview5};
    std::size_t row = kViewModes.size() - 1;
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        if (flags[i]) {
            row = i;
            break;
        }
    }
    const ViewMode& mode = kViewModes[row];
    const float dt = time().deltaTime();
    distance = engine::lerp(distance, mode.distance, engine::clamp01(mode.distanceRate * dt));
    angle = engine::lerp(angle, mode.angle, engine::clamp01(mode.angleRate * dt));
}
