/*
 * Turns one ride into a record of button presses as script lines, pose snapshots, frame lengths
 * and a finishing time. Presses and poses are collected only once render() has taken a level
 * number from LevelHandler. From then on input() dates each frame and releases lifted touches,
 * fixedStep() adds presses from the touches the bike sampled, and render() watches for the end.
 * The first two share pressed_ and liftedHere_ so that no release is recorded twice, which needs
 * input() to run before its frame's physics steps. A completed level goes through finish(); a
 * failed one just stops the record.
 */
#include "level/ride_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "bike/rbike.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "level/level_handler.h"

namespace {
/// Physics steps between two pose snapshots: ten a second is smooth enough to interpolate.
constexpr int kStepsPerSnapshot = 5;

int hundredths(double seconds) {
    // The small addend undoes binary rounding: 0.29 * 100 comes out just under 29 and would floor
    // to 28, so a stored time would lose a hundredth when shown again.
    return static_cast<int>(std::floor(seconds * 100 + 1e-6));
}

void pose(const engine::Object* object, engine::Vec3& position, engine::Quat& rotation) {
    if (!object) return;
    position = object->transform().position();
    rotation = object->transform().rotation();
}
}  // namespace

namespace game {

const engine::ScriptButtons& rideButtons() {
    static const engine::ScriptButtons buttons = {
        {"gas", "ForwardInput"}, {"brake", "BackwardInput"}, {"left", "LeftLean"}, {"right", "RightLean"}};
    return buttons;
}

std::string rideClock(double seconds) {
    // For 75.349 s the total is 7534, which splits into 01, 15 and 34 and reads 01:15.34. Minutes
    // do not wrap: 6000 s shows as 100:00.00.
    const int total = hundredths(std::max(seconds, 0.0));
    // Shown every frame of a ride: the digits are put by hand, not through printf.
    std::string text;
    auto twoDigits = [&text](int value) {
        if (value < 10) text += '0';
        text += std::to_string(value);
    };
    twoDigits(total / 6000);
    text += ':';
    twoDigits(total / 100 % 60);
    text += '.';
    twoDigits(total % 100);
    return text;
}

std::string bestTimeKey(int level) {
    char key[32];
    std::snprintf(key, sizeof key, "besttime%02d", level);
    return key;
}

}  // namespace game

void RideRecorder::sceneLoaded(engine::Scene&) {
    level_ = 0;
    start_ = engine_.time().preciseTime();
    // Refilled rather than emptied, since hookTime() needs all three entries from the first frame
    // on.
    hooks_.assign(hooks_.size(), start_);
    end_.reset();
    ended_ = false;
    pressed_.clear();
    liftedHere_.clear();
    events_.clear();
    steps_ = 0;
    previousBest_.reset();
    newBest_ = false;
    ride_ = RideFile();
}

double RideRecorder::hookTime(int back) const {
    // A script line takes effect at the first frame at or after its time: halfway back to the
    // frame before keeps it clear of rounding.
    const std::size_t at = hooks_.size() - 1 - back;
    return std::max(0.0, (hooks_[at - 1] + hooks_[at]) / 2 - start_);
}

void RideRecorder::input() {
    // Slides the window even before the level starts, so its entries are always those of
    // consecutive frames.
    hooks_.erase(hooks_.begin());
    hooks_.push_back(engine_.time().preciseTime());
    liftedHere_.clear();
    const engine::Input* input = engine_.find<engine::Input>();
    if (!level_ || ended_ || !input) return;
    // A touch that lifts in this frame lets go of its button here, whether or not a physics step
    // sees it lifting: the script's release makes the same lifting touch in the same frame.
    for (auto held = pressed_.begin(); held != pressed_.end();) {
        const auto& touches = input->touches();
        auto touch = std::find_if(touches.begin(), touches.end(),
                                  [&](const engine::Touch& t) { return t.fingerId == held->first; });
        if (touch == touches.end() || touch->phase == engine::TouchPhase::Ended ||
            touch->phase == engine::TouchPhase::Canceled) {
            events_.push_back({hookTime(0), held->second, -1});
            liftedHere_.push_back(held->first);
            held = pressed_.erase(held);
        } else {
            ++held;
        }
    }
}

void RideRecorder::fixedStep(float) {
    const RBike* bike = RBike::obj.get();
    if (!level_ || ended_ || !bike) return;
    // The list counts only if the bike sampled it in this very step; one from another step could
    // repeat touches already handled.
    if (bike->sampledStep == engine_.time().fixedStepCount()) noteTouches(*bike);
    if (steps_++ % kStepsPerSnapshot == 0) snapshot(engine_.time().preciseTime() - start_);
}

void RideRecorder::noteTouches(const RBike& bike) {
    // These touches were built by the last input hook.
    for (const RBike::SampledTouch& touch : bike.sampledTouches) {
        std::string button;
        for (const engine::ScriptButton& b : game::rideButtons())
            if (b.objectName == touch.control) button = b.scriptName;
        auto held = pressed_.find(touch.fingerId);
        if (touch.lifting) {
            // A finger input() has already released, or a tap an earlier step of this frame
            // recorded, adds nothing.
            if (std::find(liftedHere_.begin(), liftedHere_.end(), touch.fingerId) != liftedHere_.end() ||
                button.empty())
                continue;
            // Down and up again between two steps, seen only lifting: held for the frame before.
            events_.push_back({hookTime(1), button, +1});
            events_.push_back({hookTime(0), button, -1});
            liftedHere_.push_back(touch.fingerId);
            continue;
        }
        if (held != pressed_.end() && held->second == button) continue;
        if (held != pressed_.end()) {
            // Slid off its button.
            events_.push_back({hookTime(0), held->second, -1});
            pressed_.erase(held);
        }
        // A touch on none of the ride's buttons is not tracked. A slide from gas to brake gets its
        // release and its press at the same time, and writeScript() merges them into one line.
        if (button.empty()) continue;
        events_.push_back({hookTime(0), button, +1});
        pressed_[touch.fingerId] = button;
    }
}

void RideRecorder::writeScript() {
    // A tap's press is dated one hook back and may be added after newer releases, so the list is
    // not yet in order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    std::map<std::string, int> down;
    ride_.lines = {"0 none"};
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // Counted, not flagged: with two fingers on gas, lifting one takes 2 to 1 and gas stays
        // held.
        down[events_[i].button] += events_[i].delta;
        if (i + 1 < events_.size() && events_[i + 1].time == events_[i].time) continue;
        std::string held;
        for (const engine::ScriptButton& b : game::rideButtons())
            if (down[b.scriptName] > 0) held += (held.empty() ? "" : "+") + b.scriptName;
        char time[32];
        std::snprintf(time, sizeof time, "%.6f", events_[i].time);
        ride_.lines.push_back(std::string(time) + " " + (held.empty() ? "none" : held));
    }
}

void RideRecorder::snapshot(double time) {
    const RBike* bike = RBike::obj.get();
    RidePose p;
    p.time = time;
    pose(&bike->object(), p.bodyPosition, p.bodyRotation);
    pose(bike->frontwheel ? &bike->frontwheel->object() : nullptr, p.frontPosition, p.frontRotation);
    pose(bike->backwheel ? &bike->backwheel->object() : nullptr, p.backPosition, p.backRotation);
    ride_.poses.push_back(p);
}

void RideRecorder::render() {
    // Comes before the end check, so the frame that ends the ride is included; frames with game
    // time stopped are left out.
    if (!ended_ && engine_.time().deltaTime() > 0) ride_.frames.push_back(engine_.time().unscaledDeltaTime());
    if (ended_ || !LevelHandler::mee) return;
    if (!level_) {
        level_ = LevelHandler::mee->lvlNum;
        ride_.level = level_;
    }
    if (LevelHandler::IsComplete || LevelHandler::IsFail) {
        ended_ = true;
        // Set before finish(), so that the saved time is the frozen one rideSeconds() keeps
        // returning.
        end_ = engine_.time().preciseTime();
        if (LevelHandler::IsComplete) finish();
    }
}

double RideRecorder::rideSeconds() const {
    return end_.value_or(engine_.time().preciseTime()) - start_;
}

std::filesystem::path RideRecorder::dataFolder() const {
    const engine::Store* store = engine_.find<engine::Store>();
    return store && !store->file().empty() ? store->file().parent_path() : std::filesystem::path();
}

std::optional<double> RideRecorder::storedBest() const {
    const engine::Store* store = engine_.find<engine::Store>();
    if (!level_ || !store || !store->hasKey(game::bestTimeKey(level_))) return std::nullopt;
    return store->getInt(game::bestTimeKey(level_)) / 100.0;
}

void RideRecorder::finish() {
    ride_.seconds = rideSeconds();
    writeScript();
    if (engine::Store* store = engine_.find<engine::Store>()) {
        const std::string key = game::bestTimeKey(level_);
        if (store->hasKey(key)) previousBest_ = store->getInt(key);
        const int time = hundredths(ride_.seconds);
        // A tie is no new best: with 4512 stored, a ride of 45.129 s also counts as 4512 and
        // leaves the stored time alone.
        newBest_ = !previousBest_ || time < *previousBest_;
        if (newBest_) store->setInt(key, time);
    }
    const std::filesystem::path folder = dataFolder();
    if (folder.empty()) return;
    // A lost or unreadable best ride is replaced by the next completed one.
    const std::filesystem::path file = bestRidePath(folder, level_);
    std::error_code error;
    if (newBest_ || !std::filesystem::exists(file, error)) ride_.save(file);
}
