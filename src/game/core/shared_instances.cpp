/*
 * Puts the statics shared between behaviours back to their start values, so a second run in one
 * process does not inherit the first one's state. The values repeat the header's initialisers by
 * hand, so a field added there needs a line here too.
 */
#include "core/shared_instances.h"

namespace game {

void resetSharedInstances() {
    LevelHandlerShared::mee = nullptr;
    LevelHandlerShared::IsComplete = false;
    LevelHandlerShared::IsFail = false;
    LevelDataShared::mee = nullptr;
    RBikeShared::obj = nullptr;
    SmoothFollowCsShared::mee = nullptr;
    SmoothFollowCsShared::angle = SmoothFollowCsShared::kStartAngle;
    CameraFollowShared::mee = nullptr;
    MoveCameraShared::mee = nullptr;
    MoveCameraShared::Gamestarted = false;
    MoveCameraShared::StartPrev = false;
    IntrocamShared::isskiped = false;
    CommonControlsShared::mee = nullptr;
    JoyStickTestShared::joystickActivated = false;
    soundMangerShared::mee = nullptr;
    InfoTextShared::obj = nullptr;
    AdManagerShared::_instance = nullptr;
    AdManagerShared::rewardType = AdManagerShared::kNoReward;
    RatePopHandlerShared::instance = nullptr;
    // Choices are 1-based, so the first item is 1, not 0.
    BikeUpgradeShared::current_bike = BikeUpgradeShared::current_jacket = 1;
    BikeUpgradeShared::current_pant = BikeUpgradeShared::current_helmet = 1;
    BikeUpgradeShared::Instance = nullptr;
    BikeUpgradeShared::IsGamePaused = false;
    // Gives up this hold on the textures; one still held elsewhere lives on.
    BikeUpgradeShared::chosenHelmet = BikeUpgradeShared::chosenJacket = BikeUpgradeShared::chosenPant =
        nullptr;
    UIResolutionSetShared::Multiplier = 0;
    UIResolutionSetShared::isDefaultResolution = false;
}

}  // namespace game
