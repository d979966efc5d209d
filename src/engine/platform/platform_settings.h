#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// How the desktop advertising service paces its house adverts. Times are unscaled seconds, so
/// an advert loads and counts down while the game is paused at time scale 0, and a headless run
/// (fixed 1/60 s frames) sees the same frames every time.
struct AdvertSettings {
    /// From a load request to the advert being ready.
    float loadSeconds = 1.5f;
    /// How long the house advert stays on screen before the reward is earned.
    float showSeconds = 5.0f;
    /// Whether the main thread waits for the service's thread to deliver each earned-reward report
    /// before the frame goes on. Headless runs wait, so the report reaches the game in the same
    /// frame on every run; a windowed run lets it arrive whenever the thread gets to it.
    bool waitForReports = false;
};

/// The settings the platform services are built with. The deployment sets the real values; the
/// defaults serve development builds.
struct PlatformSettings {
    /// The game's own identifier on the phone store.
    std::string applicationId = "com.ridgeline.stunttrial";
    /// Host of the store's web site, where store pages open when there is no store app.
    std::string storeHost = "store.example.com";
    /// Address of the promotion catalogue: the deployment's file host with the path "/Apps.xml".
    /// `--catalogue URL` replaces it for a run.
    std::string catalogueAddress = "https://files.example.com/Apps.xml";
    /// Real devices and programs: the haptic device, and the system's address opener. Off for
    /// headless runs and tests, which only record what they would have done.
    bool useDevices = false;
    /// The data folder, where pending notifications are kept (empty: in memory only).
    std::filesystem::path dataDir;
    AdvertSettings adverts;

    /// The settings a run uses: headless runs record instead of opening, and get short adverts
    /// whose reports are waited for.
    static PlatformSettings forRun(bool headless);
};

}  // namespace engine
