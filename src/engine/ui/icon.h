#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

/// The pictures an Icon can show. Kept in the order of kIconNames (scene files use the names).
enum class IconShape {
    None,
    Pause,
    Play,
    Next,
    Skip,
    Restart,
    Home,
    Star,
    Heart,
    Music,
    Sound,
    Vibration,
    Info,
    Ghost,
    Video,
    Coin,
    Close,
    Check,
    Lock,
    Shirt,
    Left,
    Right,
};

/// Scene-file names of the shapes, in enum order.
inline constexpr std::string_view kIconNames[] = {
    "None",      "Pause", "Play",  "Next",  "Skip", "Restart", "Home",  "Star", "Heart", "Music", "Sound",
    "Vibration", "Info",  "Ghost", "Video", "Coin", "Close",   "Check", "Lock", "Shirt", "Left",  "Right"};

/// A flat vector picture in `color`, drawn from shapes rather than a texture so it stays sharp
/// at every screen size. It fills the largest square centred in its rectangle and takes the
/// button look (pressed, disabled, sinking) like any widget; it does not take presses unless
/// `raycastTarget` says so.
class Icon : public Graphic {
public:
    IconShape shape = IconShape::None;

    Icon() { raycastTarget = false; }
    void draw(Painter& painter) const override;
};

/// The convex pieces of a shape, in a square from −1 to 1 (counter-clockwise outlines).
std::vector<std::vector<Vec2>> iconPieces(IconShape shape);

}  // namespace engine
