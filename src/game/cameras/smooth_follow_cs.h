#pragma once

#include "engine/core/core.h"

/// The follow camera: stays behind and above the bike and picks its view mode from the speed.
class SmoothFollowCs : public engine::Behaviour {
public:
    SmoothFollowCs();

    static inline engine::Ref<SmoothFollowCs> mee;
    static inline float angle = 0;  ///< degrees

    engine::Ref<engine::Object> player;      ///< the followed object
    engine::Ref<engine::Object> playerhead;  ///< the bike body
    bool Islongview = false, Islongview2 = false, Islongview3 = false;

    /// Adjusts the camera for the level number of the level controller.
    void ChangeCam();
};
