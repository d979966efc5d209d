#pragma once

#include "engine/core/core.h"

/// The one-time tutorial hints.
class helpmanager : public engine::Behaviour {
public:
    helpmanager();
    /// Shows the hint due for `level`, if any.
    void CheckHelp(int level);
};
