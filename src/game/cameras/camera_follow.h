#pragma once

#include "engine/core/core.h"

/// The chase camera, with the orbit around the bike at the finish.
class CameraFollow : public engine::Behaviour {
public:
    CameraFollow();

    static inline engine::Ref<CameraFollow> mee;

    engine::Ref<engine::Object> target;  ///< the chased object
    bool follow = true;
    bool spinaround = false;  ///< starts the finish orbit
};
