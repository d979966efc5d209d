#pragma once
// Flat outlines shared by the UI widgets (panels, icons) and the meshes built from them (the
// rounded plates of the driving buttons).

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace engine {

/// The outline of a rounded rectangle, counter-clockwise, `perCorner` points on each corner arc.
/// The radius is clamped to half the shorter side; 0 gives the four corners repeated.
std::vector<Vec2> roundedRectOutline(Rect rect, float radius, int perCorner);
/// A convex outline (counter-clockwise) moved outward by `distance` (inward when negative).
std::vector<Vec2> offsetConvex(std::span<const Vec2> outline, float distance);

}  // namespace engine
