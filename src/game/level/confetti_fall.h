#pragma once

#include <vector>

#include "engine/core/core.h"

/// The complete page's confetti: each child piece (a UI image) falls from where the scene put it,
/// swaying and spinning, and comes in again at the top once it has left the bottom. Runs on game
/// time, so the pause stops it; every piece moves its own way, the same in every run.
class ConfettiFall : public engine::Behaviour {
public:
    float fallSpeed = 150;  ///< canvas units per second, the slowest piece's
    float swayWidth = 28;   ///< canvas units either side of a piece's line
    float spinSpeed = 220;  ///< degrees per second
    /// Canvas units above and below the object where pieces come in and leave.
    float top = 400, bottom = -400;

    void onEnable() override;
    void update() override;

private:
    struct Piece {
        engine::Object* object;
        engine::Vec2 home;  ///< where the scene put it
    };
    std::vector<Piece> pieces_;
    float elapsed_ = 0;  ///< game seconds since it was shown
};
