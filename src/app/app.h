#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "frame_stats.h"
#include "options.h"
#include "virtual_pad.h"

/// Builds the engine with every subsystem the run needs and runs frames until the end.
class App {
public:
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// The process exit code: 0 for a clean run, 1 when the run failed (a bad data file, say).
    int run();

private:
    bool setUp();
    std::filesystem::path dataDirectory();
    void runHeadless();
    void runWindowed();
    /// Runs one frame; a level run whose scene has no level to ride fails after its first frame.
    void frame(float seconds);
    /// True once SIGINT, SIGTERM or SIGHUP asked the run to stop; the run is then marked failed.
    bool stoppedBySignal();
    /// Adds the report fields every run has and prints the one JSON line. `wallSeconds` is the
    /// time spent running frames (so "speed" measures the simulation); `startSeconds` the set-up
    /// before them (loading the content and the first scene).
    void printReport(double startSeconds, double wallSeconds);
    /// Plugs in the virtual pad of a --pad run; false (failed) when the script or the pad is refused.
    bool plugInPad();
    /// The pad holds what its script says for `seconds` into the run, and its events reach the input.
    void drivePad(double seconds);
    /// Hands the pad's waiting events to the input.
    void deliverPadEvents();
    /// The next recorded frame's length while a recorded ride is ridden, else `otherwise`.
    float frameLength(float otherwise);

    Options options_;
    // A headless run's settings; declared before the engine, so the store inside closes first.
    std::optional<engine::TemporaryFolder> temporaryData_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Render* render_ = nullptr;
    FrameStats stats_;
    int framesInLevelScene_ = 0;
    bool levelChecked_ = false;      // the level scene of a level run was seen to start a level
    std::vector<float> rideFrames_;  // a recorded ride's frames, ridden again one by one
    std::size_t rideFrame_ = 0;
    std::optional<engine::InputScript> padScript_;
    std::unique_ptr<VirtualPad> pad_;
};
