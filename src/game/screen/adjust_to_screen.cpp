/*
 * Widens an object's layout by the shared screen factor, changing world x and, on request, local
 * scale.
 */
#include "screen/adjust_to_screen.h"

#include "screen/ui_resolution_set.h"

adjustToScreen::adjustToScreen() = default;

void adjustToScreen::onEnable() {
    if (adjusted_) return;
    // Without this mark each enabling would multiply again: at factor 1.2, x = 10 would become 12,
    // then 14.4.
    adjusted_ = true;

    const float m = UIResolutionSet::Multiplier;
    engine::Transform& t = transform();
    const engine::Vec3 position = t.position();
    t.setPosition({m * position.x, position.y, position.z});

    const engine::Vec3 scale = t.localScale();
    if (ShouldScale) {
        t.setLocalScale({m * scale.x, scale.y, scale.z});
    } else if (scalexy) {
        t.setLocalScale({m * scale.x, m * scale.y, scale.z});
    }
}
