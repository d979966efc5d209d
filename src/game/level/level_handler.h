#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

/// The level controller of the in-game scene: level start, the complete and fail pages and the
/// in-level buttons. One per in-game scene load.
class LevelHandler : public engine::Behaviour {
public:
    LevelHandler();

    /// The current level controller (set at level start).
    static inline engine::Ref<LevelHandler> mee;
    static inline bool IsComplete = false;
    static inline bool IsFail = false;

    int lvlNum = -1;  ///< the level being played, 1 to 50
    bool needReverseControls = false;
    engine::Ref<engine::AudioSource> _source;  ///< the vehicle's engine sound source
    std::shared_ptr<engine::AudioClip> starting, rolling, idle;
    std::vector<std::shared_ptr<engine::AudioClip>> vehiclesound;
    int vehiclsndnum = 0;
    std::vector<engine::Ref<engine::Object>> Controls;   ///< the two on-screen control groups
    std::vector<engine::Ref<engine::Object>> themimage;  ///< theme pictures
    engine::Ref<engine::Object> Lfobj;                    ///< the fail page
    engine::Ref<engine::Object> FinalCam;                 ///< the finish camera

    void showLC();
    void failpage();
    void SkipThisLevel();
    void CoinsReward();
};
