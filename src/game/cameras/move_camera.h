#pragma once

#include "engine/core/core.h"

/// The level start sequence: glide or fly-through, countdown, then the follow camera.
class MoveCamera : public engine::Behaviour {
public:
    MoveCamera();

    static inline engine::Ref<MoveCamera> mee;
    /// The ride has started (the countdown is over).
    static inline bool Gamestarted = false;

    void SkipIntro();
};
