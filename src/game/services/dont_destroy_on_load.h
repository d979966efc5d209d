#pragma once

#include "engine/core/core.h"

/// Keeps its object across scene loads. Each load of its scene adds one more surviving copy.
class DontDestroyOnLoad : public engine::Behaviour {
public:
    void awake() override;
};
