#pragma once

#include <vector>

#include "engine/core/core.h"

class LevelData;

/// A pool of water on the active level, in world units.
struct WaterPool {
    float left = 0, right = 0, bottom = 0, top = 0;
    bool holds(engine::Vec2 point) const {
        return point.x >= left && point.x <= right && point.y >= bottom && point.y <= top;
    }
};

/// The active level's pools: the boxes of its "waterTrigger" objects, read again whenever another
/// level has started.
class WaterPools {
public:
    const std::vector<WaterPool>& pools();
    /// The pool whose surface spans `x`, or null.
    const WaterPool* under(float x);
    /// The pool holding `point`, or null.
    const WaterPool* holding(engine::Vec2 point);

private:
    engine::Ref<LevelData> level_;
    std::vector<WaterPool> pools_;
};
