#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/core/math.h"

/// Hangs the 2D deck that a bridgegenrator on the same object has built in the curve its chain
/// of planks rests in, before the first physics step. The generator lays its planks in a straight
/// row whose hinges do not meet; left there, the deck would drop into its sag and swing for
/// seconds, costing every step, and planks wider than the row's spacing would strike the rims.
/// Hung at rest it settles and sleeps soon, and still sags and swings under the bike. A chain no
/// longer than its span is left as laid.
class HangingDeck : public engine::Behaviour {
public:
    /// One link of a chain hung between two points: its length and its mass (any unit).
    struct Link {
        float length = 0, mass = 0;
    };
    /// The angles (radians, from the x axis toward y) at which `links` hang at rest from `from`
    /// to `to` under gravity along −y: each link's slope follows the weight of the chain before
    /// it. Empty when the chain cannot sag between the two points.
    static std::vector<float> restingAngles(const std::vector<Link>& links, engine::Vec2 from,
                                            engine::Vec2 to);

    void start() override;
};
