#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/advertising.h"
#include "engine/platform/platform_settings.h"

namespace engine {

class Painter;

/// The advertising service on desktop, paced like a real one: an advert is ready
/// `loadSeconds` after its load request, shows a full-screen house advert with a countdown for
/// `showSeconds`, and then reports the earned reward from the service's own thread. Time is the
/// engine's unscaled time, advanced in the input hook, so adverts keep going while the game is
/// paused and headless runs are the same every time. An advert with an empty ad unit fails to
/// load, as it would with a real service.
///
/// Add it as the Advertising service, after Render so the house advert draws over the UI:
/// `engine.add(std::unique_ptr<Advertising>(std::make_unique<DesktopAdvertising>(engine, settings)))`.
class DesktopAdvertising : public Advertising {
public:
    DesktopAdvertising(Engine& engine, AdvertSettings settings);
    ~DesktopAdvertising() override;
    DesktopAdvertising(const DesktopAdvertising&) = delete;
    DesktopAdvertising& operator=(const DesktopAdvertising&) = delete;

    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<RewardedAd> createRewarded(std::string adUnitId) override;

    /// The reward every house advert pays.
    static Reward houseReward() { return {"Reward", 1}; }

    /// The advert on screen, or null.
    const RewardedAd* showing() const;
    /// Whole seconds left on the advert on screen, rounded up (0 when none is shown).
    int countdown() const;
    /// Reports delivered by the service's thread so far.
    int reportsDelivered() const;

    void input() override;

private:
    class Advert;
    class ReportThread;
    friend class Advert;

    void startLoad(Advert& advert);
    void startShow(Advert& advert);
    void finishShow();
    void draw(Painter& painter) const;

    Engine& engine_;
    AdvertSettings settings_;
    std::unique_ptr<ReportThread> reports_;
    std::vector<std::function<void()>> initCallbacks_;
    std::vector<std::weak_ptr<Advert>> adverts_;  // every advert made, to detach them on shutdown
    std::vector<std::shared_ptr<Advert>> loading_;
    std::shared_ptr<Advert> showing_;  // kept alive until its report is out
    float showLeft_ = 0;
};

}  // namespace engine
