#pragma once

#include "core/shared_instances.h"
#include "engine/core/core.h"

/// The follow camera: stays behind and above the bike and picks its view mode from the speed.
/// Sits on the scene's main camera. In the level scene the start sequence switches it on; in the
/// menu scene it frames the garage bike and keeps the orientation the scene gave it.
class SmoothFollowCs : public engine::Behaviour, public game::SmoothFollowCsShared {
public:
    SmoothFollowCs();

    /// The scene whose follow camera frames the garage bike.
    static constexpr const char* kMenuScene = "MENU_VELTRAMOND";

    engine::Ref<engine::Object> player;      ///< the followed object
    engine::Ref<engine::Object> playerhead;  ///< the bike body
    float distance = 1;                      ///< horizontal distance to the target, world units
    float height = 2;                        ///< height above the target, world units
    float Mrotation = 0;                     ///< degrees added to the target's heading
    engine::Vec3 MOffset{};                  ///< world offset of the camera and of the look-at point
    float heightDamping = 2;                 ///< per second
    float rotationDamping = 3;               ///< per second
    bool Islongview = false, Islongview2 = false, Islongview3 = false;
    bool Islongview4 = false;  ///< the menu-scene view
    bool Islongview5 = false;

    /// Adjusts the camera for the level number of the level controller.
    void ChangeCam();

    void awake() override;
    void lateUpdate() override;

private:
    /// Places the camera behind and above `player` with damped heading and height.
    void Cam();
    /// Pulls `distance` and `angle` towards the values of the current view mode.
    void applyViewMode();
};

namespace game {

/// `from` turned towards `to` by `t` (clamped to [0, 1]) of the shorter way round, degrees.
float lerpAngle(float from, float to, float t);

}  // namespace game
