#pragma once

#include <vector>

#include "engine/core/core.h"

/// The complete page's confetti: a shower of `count` pieces over the whole width of the canvas,
/// made of the scene's child pieces (UI images) and copies of them. Each falls, sways, spins and
/// flutters (turns over, so its height comes and goes), and comes in again at the top once it has
/// left the bottom. Runs on game time, so the pause stops it; every piece moves its own way, the
/// same in every run.
class ConfettiFall : public engine::Behaviour {
public:
    float fallSpeed = 150;  ///< canvas units per second, the slowest piece's
    float swayWidth = 28;   ///< canvas units either side of a piece's line
    float spinSpeed = 220;  ///< degrees per second
    float flipSpeed = 260;  ///< degrees per second a piece turns over at, the slowest piece's
    /// Canvas units above and below the object where pieces come in and leave.
    float top = 400, bottom = -400;
    /// Pieces in all: the scene's children are copied in turn up to this many (never fewer than
    /// the scene's own).
    int count = 60;

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    struct Piece {
        engine::Object* object;
        float lane;          ///< where across the canvas it falls, −1 (left edge) to 1 (right edge)
        float start;         ///< how far down the fall it starts, 0 (top) to 1 (bottom)
        float speed;         ///< of fallSpeed
        float flip;          ///< of flipSpeed
        float phase;         ///< radians, of its sway and flutter
        engine::Vec3 scale;  ///< as the scene made it
    };
    /// Puts every piece where it is `elapsed_` seconds into its fall.
    void place();
    /// Half the canvas width in canvas units (the reference width's half with no canvas).
    float halfWidth() const;

    std::vector<Piece> pieces_;
    float elapsed_ = 0;  ///< game seconds since it was shown
};
