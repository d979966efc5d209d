#pragma once
// A two-wheeled rig (body, two wheels, two wheel joints) and a long terrain chain, built through
// the engine's components; shared by the tests and the benchmark.

#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics2d/physics2d.h"

namespace rig2d {

inline constexpr float kWheelRadius = 0.35f;
inline constexpr float kBodyMass = 8;
inline constexpr float kWheelMass = 1;
inline constexpr engine::Vec2 kBodySize{1.6f, 0.4f};
inline constexpr engine::Vec2 kStart{2, 1.2f};
inline constexpr engine::Vec2 kBackAnchor{-0.6f, -0.45f};
inline constexpr engine::Vec2 kFrontAnchor{0.6f, -0.45f};
inline constexpr float kSpringHz = 4;
inline constexpr float kDampingRatio = 0.7f;
inline constexpr float kDriveForce = 60;
inline constexpr float kTopSpeed = 6;

/// Ground heights, one point a metre from x = 0, gently rolling; listed left to right.
std::vector<engine::Vec2> terrain(int segments);

struct Rig {
    engine::Rigidbody2D* body = nullptr;
    engine::Rigidbody2D* backWheel = nullptr;
    engine::Rigidbody2D* frontWheel = nullptr;
};

/// Builds the terrain and the rig into `scene` (whose engine has a Physics2D).
Rig build(engine::Scene& scene, int segments);
/// The same on ground of the given points (listed left to right).
Rig build(engine::Scene& scene, std::vector<engine::Vec2> ground);

/// What the rig does each step: push forward along its axis up to kTopSpeed.
void drive(const Rig& rig);

/// A hash of the bit patterns of every pose in the rig.
std::uint64_t hashPoses(const Rig& rig, std::uint64_t seed);

}  // namespace rig2d
