/*
 * Places each confetti piece from its home and the elapsed time instead of moving it step by step,
 * so no rounding error builds up.
 */
#include "level/confetti_fall.h"

#include <cmath>

#include "engine/ui/ui.h"

void ConfettiFall::onEnable() {
    elapsed_ = 0;
    // Homes are read once: later the pieces stand where the fall left them.
    if (!pieces_.empty()) return;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::Object& piece = object().child(i);
        if (const auto* layout = piece.getComponent<engine::RectLayout>())
            pieces_.push_back({&piece, layout->anchoredPosition});
    }
}

void ConfettiFall::update() {
    elapsed_ += time().deltaTime();
    const float span = top - bottom;
    if (span <= 0) return;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        auto* layout = p.object->getComponent<engine::RectLayout>();
        if (!layout) continue;
        // Fixed per piece, so neighbours never move in step.
        const float n = static_cast<float>(i);
        const float speed = fallSpeed * (1 + 0.15f * static_cast<float>(i % 5));
        // fmod keeps the sign of its dividend, hence the correction below: with span 800, home 0
        // and 500 units fallen, 400 - 500 = -100 becomes 700, so y is 300.
        const float fallen = std::fmod(p.home.y - bottom - speed * elapsed_, span);
        const float y = bottom + (fallen < 0 ? fallen + span : fallen);
        const float x = p.home.x + swayWidth * std::sin(1.7f * n + 2.3f * elapsed_);
        layout->setAnchoredPosition({x, y});
        const float turn = (i % 2 ? 1.0f : -1.0f) * spinSpeed * (1 + 0.1f * n);
        p.object->transform().setLocalEulerAngles({0, 0, 30 * n + turn * elapsed_});
    }
}
