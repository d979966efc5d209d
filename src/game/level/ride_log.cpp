/*
 * Condenses a ride into a frame count and a hash of the bike's and rider's poses, so that two runs
 * can be compared. Physics steps feed the hash, drawn frames feed the count, and loading a scene
 * resets both. The count stops when the ride ends, while the hash goes on with each step as long
 * as a bike exists.
 */
#include "level/ride_log.h"

#include "bike/rbike.h"
#include "level/level_handler.h"

namespace {
void addPose(engine::PoseHash& hash, const engine::Object* object) {
    // A part the bike lacks adds nothing to the hash.
    if (!object) return;
    hash.add(object->transform().position());
    hash.add(object->transform().rotation());
}
}  // namespace

void RideLog::sceneLoaded(engine::Scene&) {
    frames_ = 0;
    ended_ = false;
    hash_ = engine::PoseHash();
}

void RideLog::fixedStep(float) {
    const RBike* bike = RBike::obj.get();
    if (!bike) return;
    addPose(hash_, &bike->object());
    for (const auto* wheel : {bike->frontwheel.get(), bike->backwheel.get(), bike->back2wheel.get()})
        addPose(hash_, wheel ? &wheel->object() : nullptr);
    addPose(hash_, bike->bike3d_col.get());
    addPose(hash_, hips(bike->PhChar.get()));
}

const engine::Object* RideLog::hips(const engine::Object* rider) {
    if (!rider) return nullptr;
    const std::uint64_t hierarchy = rider->engine().hierarchyVersion();
    // Searching the hierarchy on each physics step would be wasteful, so the result is kept until
    // the rider or the hierarchy version changes. A failed search is remembered the same way.
    if (rider != hipsRider_ || hierarchy != hipsHierarchy_) {
        hipsRider_ = rider;
        hipsHierarchy_ = hierarchy;
        hips_ = rider->findChild("Hips001");
    }
    return hips_.get();
}

void RideLog::render() {
    // Before the level controller starts, the end flags may still be those of the last attempt.
    if (ended_ || !LevelHandler::mee) return;
    ++frames_;
    // Tested after counting, so the frame in which the ride ends is still included.
    ended_ = LevelHandler::IsComplete || LevelHandler::IsFail;
}
