#pragma once

#include <cstdint>

namespace engine {

/// The engine's clocks. Game time follows the time scale; unscaled time does not.
/// Inside a fixed step, deltaTime() is the fixed step.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;        ///< seconds of game time per physics step
    static constexpr float kMaxFrameTime = 1.0f / 3;  ///< longer frames are clamped to this

    /// Game seconds since the engine started.
    float time() const { return static_cast<float>(gameTime_); }
    double preciseTime() const { return gameTime_; }
    float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double preciseUnscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    float timeScale() const { return timeScale_; }
    /// 0 pauses game time (and with it fixed steps, delayed calls and routines); negative is taken as 0.
    void setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    /// The frame rate a windowed run aims for (0: as fast as the display allows).
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class Engine;
    double gameTime_ = 0;
    double unscaledTime_ = 0;
    double accumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = 60;
};

}  // namespace engine
