#pragma once
// The contract through which the game's subsystems reach each other: the class-wide field that
// names the live instance of each behaviour others reach, and the class-wide values they share.
// Each behaviour class derives from its entry here, so `LevelHandler::mee` or `RBike::obj` name
// these fields; a subsystem that only needs a flag or an instance field includes this header
// instead of the owner's. The fields keep their values across scene loads (a new instance
// overwrites its field); resetSharedInstances() puts every one back as a fresh process has it.

#include <memory>

#include "engine/core/core.h"
#include "engine/render/texture.h"

class AdManager;
class BikeUpgrade;
class CameraFollow;
class CommonControls;
class InfoText;
class LevelData;
class LevelHandler;
class MoveCamera;
class RatePopHandler;
class RBike;
class SmoothFollowCs;
class soundManger;

namespace game {

struct LevelHandlerShared {
    /// The current level controller (set at level start).
    static inline engine::Ref<LevelHandler> mee;
    /// The level's end: both are reset by every level start.
    static inline bool IsComplete = false;
    static inline bool IsFail = false;
};

struct LevelDataShared {
    static inline engine::Ref<LevelData> mee;
};

struct RBikeShared {
    /// The current bike: the last one that started up.
    static inline engine::Ref<RBike> obj;
};

struct SmoothFollowCsShared {
    static inline engine::Ref<SmoothFollowCs> mee;
    static constexpr float kStartAngle = 20;
    /// Extra heading in degrees shared by every follow camera. The start sequence sets it back to
    /// kStartAngle, the view mode pulls it towards its own value.
    static inline float angle = kStartAngle;
};

struct CameraFollowShared {
    static inline engine::Ref<CameraFollow> mee;
};

struct MoveCameraShared {
    static inline engine::Ref<MoveCamera> mee;
    /// The ride has started (the countdown is over). Never cleared during a run.
    static inline bool Gamestarted = false;
    /// The glide has been played or passed in this run, so later starts go straight to the ride.
    static inline bool StartPrev = false;
};

struct IntrocamShared {
    /// The player has skipped a fly-through. Never cleared during a run.
    static inline bool isskiped = false;
};

struct CommonControlsShared {
    static inline engine::Ref<CommonControls> mee;
};

struct JoyStickTestShared {
    /// true selects the joystick layout; nothing in the game sets it.
    static inline bool joystickActivated = false;
};

struct soundMangerShared {
    /// Optional: callers test it and go on silently without it.
    static inline engine::Ref<soundManger> mee;
};

struct InfoTextShared {
    static inline engine::Ref<InfoText> obj;
};

struct AdManagerShared {
    /// Reached through AdManager::Instance, which searches the scenes while this is empty.
    static inline engine::Ref<AdManager> _instance;
    static constexpr int kNoReward = -1;
    /// 0 skip the level, 1 coins, anything else nothing.
    static inline int rewardType = kNoReward;
};

struct RatePopHandlerShared {
    static inline engine::Ref<RatePopHandler> instance;
};

struct UIResolutionSetShared {
    /// Current aspect ratio over design aspect ratio (both to 3 decimals). Shared by every user and
    /// kept across scene loads; 0 until the first UIResolutionSet has measured.
    static inline float Multiplier = 0;
    /// Whether the last measurement found the design shape (within single-precision tolerance).
    static inline bool isDefaultResolution = false;
};

struct BikeUpgradeShared {
    /// The player's choice, 1-based, kept for as long as the process runs.
    static inline int current_bike = 1;
    static inline int current_jacket = 1;
    static inline int current_pant = 1;
    static inline int current_helmet = 1;
    /// The most recently created garage.
    static inline engine::Ref<BikeUpgrade> Instance;
    /// For other behaviours to consult; the countdown clears it at "Go".
    static inline bool IsGamePaused = false;
    /// The textures of the chosen outfit, handed over by the garage so the level's bike can put
    /// them on after the menu scene is gone (null: the bike keeps its own).
    static inline std::shared_ptr<engine::Texture> chosenHelmet, chosenJacket, chosenPant;
};

/// Every field above back to its value at process start, as between two independent runs.
void resetSharedInstances();

}  // namespace game
