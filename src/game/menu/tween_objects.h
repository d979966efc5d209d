#pragma once

#include <vector>

#include "engine/core/core.h"

/// Staggered entrance tweens of a screen's items.
class TweenObjects : public engine::Behaviour {
public:
    TweenObjects();
    std::vector<engine::Ref<engine::Object>> scalObjs;
};
