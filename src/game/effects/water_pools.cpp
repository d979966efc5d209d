/*
 * Turns the water boxes of the active level into plain rectangles and answers which one a point or
 * an x lies in. Both lookups go through pools(), which rebuilds the list when the level differs
 * from the remembered one, so callers need no set-up call.
 */
#include "effects/water_pools.h"

#include "engine/physics2d/physics2d.h"
#include "level/level_data.h"

namespace {
constexpr const char* kWaterGroup = "Water";
constexpr const char* kPool = "waterTrigger";
}  // namespace

const std::vector<WaterPool>& WaterPools::pools() {
    LevelData* level = LevelData::mee.get();
    // Pools are read once per level, so a box moved later keeps its old rectangle here.
    if (level_ == level) return pools_;
    level_ = level;
    pools_.clear();
    const engine::Object* group = level ? level->object().findChild(kWaterGroup) : nullptr;
    for (std::size_t i = 0; group && i < group->childCount(); ++i) {
        const engine::Object& pool = group->child(i);
        const auto* box = pool.getComponent<engine::BoxCollider2D>();
        if (pool.name() != kPool || !box) continue;
        const engine::Vec3 scale = pool.transform().lossyScale();
        const engine::Vec3 centre = pool.transform().position() +
                                    engine::Vec3{box->offset().x * scale.x, box->offset().y * scale.y, 0};
        // Half the scaled size: a box 4 wide at scale 2 with its centre at 11 spans 7 to 15.
        const engine::Vec2 half{0.5f * box->size().x * scale.x, 0.5f * box->size().y * scale.y};
        pools_.push_back({centre.x - half.x, centre.x + half.x, centre.y - half.y, centre.y + half.y});
    }
    return pools_;
}

const WaterPool* WaterPools::under(float x) {
    for (const WaterPool& pool : pools())
        if (x >= pool.left && x <= pool.right) return &pool;
    return nullptr;
}

const WaterPool* WaterPools::holding(engine::Vec2 point) {
    for (const WaterPool& pool : pools())
        if (pool.holds(point)) return &pool;
    return nullptr;
}
