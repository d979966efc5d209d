#pragma once

#include <filesystem>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input_script.h"
#include "level/ride_file.h"

class RBike;

namespace game {
/// The ride's buttons as input scripts name them (declared for the executable in game.h too).
const engine::ScriptButtons& rideButtons();
/// A time as the ride timer shows it: mm:ss.cc (hundredths dropped, not rounded up).
std::string rideClock(double seconds);
/// The stored key of a level's best time, in hundredths of a second: "besttime07".
std::string bestTimeKey(int level);
}  // namespace game

/// Times the ride in the loaded scene and records it from the level's first frame: in which frame
/// each touch the bike's controls sampled came onto one of the ride's buttons and let go of it,
/// as input-script lines, and the bike's pose ten times a second. When the level is complete it keeps the best
/// time in the store and, for a new best, the ride as the level's best ride file. Watches only:
/// it changes nothing the ride depends on.
class RideRecorder : public engine::Subsystem {
public:
    explicit RideRecorder(engine::Engine& engine) : engine_(engine) {}

    void sceneLoaded(engine::Scene&) override;
    /// Added after Input: lets go of the buttons whose touches lift in this frame.
    void input() override;
    void fixedStep(float seconds) override;
    /// Once per frame: ends the ride on the frame the level is complete or failed.
    void render() override;

    /// Game seconds since the level's first frame, stopped when the level ended.
    double rideSeconds() const;
    bool riding() const { return level_ > 0; }
    bool ended() const { return ended_; }
    /// The level's best time before this ride ended (hundredths), and whether this ride beat it.
    std::optional<int> previousBest() const { return previousBest_; }
    bool newBest() const { return newBest_; }
    /// The best time now stored for the level being ridden, in seconds.
    std::optional<double> storedBest() const;
    /// The ride so far (or the whole ride once it ended).
    const RideFile& ride() const { return ride_; }
    /// Where the best rides are kept: the store's folder; empty when the store runs in memory.
    std::filesystem::path dataFolder() const;

private:
    struct Event {
        double time;  // script time of the frame it happened in
        std::string button;
        int delta;  // +1 pressed, -1 let go
    };
    void finish();
    void snapshot(double time);
    void noteTouches(const RBike& bike);
    /// The script time that takes effect in the input hook `back` hooks before the last one.
    double hookTime(int back) const;
    /// Turns the presses and releases into the ride's script lines.
    void writeScript();

    engine::Engine& engine_;
    int level_ = 0;  // 0 until the level controller has started
    double start_ = 0;
    std::vector<double> hooks_ = std::vector<double>(3);  // the last three input hooks' game times
    std::optional<double> end_;
    bool ended_ = false;
    std::map<int, std::string> pressed_;  // finger id -> the script button it holds
    std::vector<int> liftedHere_;          // fingers let go of in the last input hook
    std::vector<Event> events_;
    int steps_ = 0;
    std::optional<int> previousBest_;
    bool newBest_ = false;
    RideFile ride_;
};
