#pragma once
// The drawn bike and rider, made in code and named for the vehicle prefabs. They are display
// only: the rig's bodies, joints and colliders are the prefab's own, and these meshes ride on
// them. Bike parts are in the bike body's frame (wheels at x = ±0.7, the rider's hands on the
// grips at (0.45, 1.15)), rider parts in the frame of the ragdoll part that carries them.
//
// Bike (faces in white take the renderer's colour, the rest have their own):
//   "bike_bodywork"  tank, radiator shrouds, side panels and rear fender: white, for the paint
//   "bike_seat"      white, for the seat cover's colour
//   "bike_frame"     frame, engine, rear shock, foot pegs
//   "bike_exhaust"   header and silencer on the near side
//   "bike_handlebar" bar, grips and levers, centred between the grips
//   "bike_riser"     the clamp from the top of the fork to the bar: one unit long along +x
//   "bike_fork_upper" stanchions and clamps below the head, the fork's axis along +y
//   "bike_fork_lower" sliders and brake calliper from the axle up the fork's axis (+y)
//   "bike_front_fender" white, below the fork's bottom clamp (the same frame as the upper fork)
//   "bike_swingarm"  arms and chain from the pivot to the axle: one unit long along +x
// Rider (garments take the outfit pictures, in the areas of bike/outfit_layout.h):
//   "rider_helmet" (head), "rider_torso", "rider_hips", "rider_arm" (shoulder at x = −0.335,
//   hand at +0.335), "rider_thigh" (hip at x = −0.21, knee at +0.21), "rider_shin" (knee at
//   y = +0.225, boot down to −0.225).

#include "engine/core/asset.h"

namespace game {

/// Adds the bike's and the rider's meshes to `assets` under the names above.
void installBikeMeshes(engine::AssetLibrary& assets);

}  // namespace game
