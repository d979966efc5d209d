#pragma once
// Where each piece of the rider finds its look on an outfit picture ("helmet_NN", "jacket_NN",
// "pant_NN"). The rider's meshes wear these areas and tools/outfits paints them, so the two
// always agree. Areas are fractions of the picture: left, top, width, height (rows from the top).

namespace game::outfit {

struct Area {
    float x, y, width, height;
};

/// Pictures are this many pixels wide and high.
inline constexpr int kWidth = 128;
inline constexpr int kHeight = 64;

/// Helmet: the shell and chin guard seen from the left, facing right.
inline constexpr Area kHelmetShell{0, 0, 0.75f, 1};
/// Jacket: the body seen from the left (front to the right), and one sleeve, shoulder on the left.
inline constexpr Area kJacketBody{0, 0, 0.625f, 1};
inline constexpr Area kJacketSleeve{0.625f, 0, 0.25f, 1};
/// Trousers: the seat seen from the left, and one leg from hip (left) to knee (right).
inline constexpr Area kPantSeat{0, 0, 0.5f, 1};
inline constexpr Area kPantLeg{0.5f, 0, 0.375f, 1};
/// Every picture keeps a white strip at its right edge: parts drawn in their own colour (visor,
/// gloves, boots) wear it, so the picture leaves them as they are.
inline constexpr Area kPlain{0.92f, 0.1f, 0.05f, 0.8f};

}  // namespace game::outfit
