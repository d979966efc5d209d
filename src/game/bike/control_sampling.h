#pragma once

class RBike;

namespace game {

/// Turns this step's touches into the bike's throttle and lean: a ray through the bike's controls
/// camera at each touch, in the engine's touch order; each button hit moves its input by 0.1
/// (gas also pushes the rider's hips). No touch at all resets both inputs to 0.
void sampleControls(RBike& bike);

}  // namespace game
