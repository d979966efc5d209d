#pragma once

#include "engine/core/core.h"

/// The rate-us popup.
class RatePopHandler : public engine::Behaviour {
public:
    RatePopHandler();
    static inline engine::Ref<RatePopHandler> instance;
    void Open();
};
