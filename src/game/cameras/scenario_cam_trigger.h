#pragma once

#include "engine/core/core.h"

/// Keeps two long scenery segments leap-frogging along x as the main camera moves, so a short
/// piece of background looks endless: each frame one segment is placed 91 units before or after
/// the other, by how far the marker `scenario1Trigger` is ahead of the camera.
class ScenarioCamTrigger : public engine::Behaviour {
public:
    ScenarioCamTrigger();

    /// Spacing of the two segments along x, world units.
    static constexpr float kSegmentLength = 91;

    engine::Ref<engine::Object> scenario1;         ///< first scenery segment
    engine::Ref<engine::Object> scenario2;         ///< second scenery segment
    engine::Ref<engine::Object> scenario1Trigger;  ///< marker compared with the main camera's x
    engine::Vec3 scen1StartPos{};                  ///< world position of `scenario1` at the start
    engine::Vec3 scen2StartPos{};                  ///< world position of `scenario2` at the start
    float defference1 = 0;                         ///< marker x minus main camera x, this frame

    /// Puts both segments back where they were when the behaviour started.
    void ResetScenarios();

    void start() override;
    void update() override;
};
