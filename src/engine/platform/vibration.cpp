/*
 * Opens the first SDL haptic device that can rumble and plays timed rumbles on it.
 */
#include "engine/platform/vibration.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

struct Vibration::Device {
    SDL_Haptic* haptic = nullptr;
    ~Device() {
        if (haptic) SDL_HapticClose(haptic);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
};

Vibration::Vibration(bool useDevice) {
    if (!useDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log::info("Vibration: no haptic support (" + std::string(SDL_GetError()) + "); vibration is off");
        return;
    }
    // Made only once the subsystem has started, so the SDL_QuitSubSystem in its destructor pairs
    // with that one start.
    device_ = std::make_unique<Device>();
    for (int i = 0; i < SDL_NumHaptics() && !device_->haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleInit(h) == 0)
            device_->haptic = h;
        else if (h)
            SDL_HapticClose(h);
    }
    if (!device_->haptic) log::info("Vibration: no device that can rumble; vibration is off");
}

// Defined here because destroying the unique_ptr needs the complete Device type.
Vibration::~Vibration() = default;

void Vibration::vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    // Counted before the device is looked at, so runs without one still count.
    ++requests_;
    if (device_ && device_->haptic)
        SDL_HapticRumblePlay(device_->haptic, 0.75f, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
