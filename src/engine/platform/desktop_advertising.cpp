/*
 * Plays out adverts on timers: a load request puts the advert in loading_, a show request puts it
 * in showing_, and input counts both down by the frame's unscaled time. When a show ends,
 * finishShow marks the advert Shown and posts its reward to ReportThread, which runs the
 * subscribed handlers away from the main thread. Shared pointers hold an advert while it loads or
 * shows, so the game may drop its own meanwhile.
 */
#include "engine/platform/desktop_advertising.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"

namespace engine {

// --- The service's thread -----------------------------------------------------------------------

/// Runs report jobs one after another on a thread of its own, as a real service's callbacks do.
class DesktopAdvertising::ReportThread {
public:
    ReportThread() : thread_([this] { run(); }) {}
    // The flag is set under the mutex, so the thread cannot miss it between testing its condition
    // and going to sleep. The join returns once the queue has drained, so a slow handler holds up
    // destruction.
    ~ReportThread() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }
    /// Blocks until every job posted so far has run.
    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough, because run takes a job off before running it; busy_
        // covers that gap. A job must not wait here: busy_ stays true until it returns, so the
        // wait would never end.
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    int delivered() const {
        std::lock_guard lock(mutex_);
        return delivered_;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Reports still queued at shutdown are delivered: a reward earned is never dropped here.
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            // The job runs unlocked, so the main thread can post meanwhile and a handler can read
            // the delivered count without a deadlock.
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            ++delivered_;
            idle_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    int delivered_ = 0;
    std::thread thread_;  // last: starts once the members above exist
};

// --- One advert ---------------------------------------------------------------------------------

class DesktopAdvertising::Advert : public RewardedAd {
public:
    Advert(DesktopAdvertising& service, std::string adUnitId)
        : RewardedAd(std::move(adUnitId)), service_(&service) {}

    // Cuts the link to a service that is going away. A later load or show still changes the state
    // but starts no timer.
    void detach() { service_ = nullptr; }
    void deliver(const Reward& reward) const { raiseEarned(reward); }
    void markLoaded(bool ok) { setState(ok ? State::Loaded : State::Failed); }
    void markShown() { setState(State::Shown); }

    float loadLeft = 0;

protected:
    void beginLoad() override {
        if (service_) service_->startLoad(*this);
    }
    void beginShow() override {
        if (service_) service_->startShow(*this);
    }

private:
    DesktopAdvertising* service_;
};

// --- The service --------------------------------------------------------------------------------

DesktopAdvertising::DesktopAdvertising(Engine& engine, AdvertSettings settings)
    : engine_(engine), settings_(settings), reports_(std::make_unique<ReportThread>()) {
    if (Render* render = engine_.find<Render>())
        render->addOverlay([this](Painter& painter) { draw(painter); });
}

DesktopAdvertising::~DesktopAdvertising() {
    // The thread goes first: queued reports run to the end while the rest of the service still
    // exists. Adverts the game still holds then lose their pointer to it.
    reports_.reset();
    for (const auto& weak : adverts_)
        if (auto advert = weak.lock()) advert->detach();
}

void DesktopAdvertising::initialize(std::function<void()> onComplete) {
    // Kept for the next input, so the callback does not run inside initialize.
    if (onComplete) initCallbacks_.push_back(std::move(onComplete));
}

std::shared_ptr<RewardedAd> DesktopAdvertising::createRewarded(std::string adUnitId) {
    auto advert = std::make_shared<Advert>(*this, std::move(adUnitId));
    // Drops the entries of destroyed adverts, so the list does not grow with each advert made.
    std::erase_if(adverts_, [](const std::weak_ptr<Advert>& w) { return w.expired(); });
    adverts_.push_back(advert);
    return advert;
}

void DesktopAdvertising::startLoad(Advert& advert) {
    advert.loadLeft = settings_.loadSeconds;
    loading_.push_back(std::static_pointer_cast<Advert>(advert.shared_from_this()));
}

void DesktopAdvertising::startShow(Advert& advert) {
    if (showing_) {
        // One screen, one advert: a second show while one plays does not start.
        log::error("Advertising: an advert is already on screen; this one is not shown");
        advert.markShown();
        return;
    }
    showing_ = std::static_pointer_cast<Advert>(advert.shared_from_this());
    showLeft_ = settings_.showSeconds;
}

void DesktopAdvertising::input() {
    const float dt = engine_.time().unscaledDeltaTime();
    std::vector<std::function<void()>> callbacks;
    // Swapped out first, so a callback may call initialize again: the new one waits for the next
    // frame and the vector being looped over stays unchanged.
    callbacks.swap(initCallbacks_);
    for (auto& done : callbacks) done();

    for (auto& advert : loading_) {
        // With 0.25 s to load and frames of 0.1 s, about 0.15, 0.05 and -0.05 remain, so the
        // advert is ready on the third frame.
        advert->loadLeft -= dt;
        if (advert->loadLeft > 0) continue;
        const bool ok = !advert->adUnitId().empty();
        if (!ok) log::error("Advertising: a rewarded advert without an ad unit does not load");
        advert->markLoaded(ok);
    }
    std::erase_if(loading_,
                  [](const std::shared_ptr<Advert>& a) { return a->state() != RewardedAd::State::Loading; });

    if (showing_) {
        showLeft_ -= dt;
        if (showLeft_ <= 0) finishShow();
    }
}

void DesktopAdvertising::finishShow() {
    // Moving out of showing_ frees the screen first, so showing() is null by the time a handler
    // runs.
    std::shared_ptr<Advert> advert = std::move(showing_);
    showLeft_ = 0;
    advert->markShown();
    // The job holds the advert, which therefore lives until its handlers have run. It is already
    // marked Shown, and a handler reading the state sees that.
    reports_->post([advert] { advert->deliver(houseReward()); });
    // Brings the report into the same frame on every run. The main thread is blocked here, so a
    // handler must not wait for it.
    if (settings_.waitForReports) reports_->waitUntilIdle();
}

const RewardedAd* DesktopAdvertising::showing() const {
    return showing_.get();
}

int DesktopAdvertising::countdown() const {
    // With 2.3 s left this gives 3, and with 0.2 s it gives 1.
    return showing_ ? static_cast<int>(std::ceil(std::max(showLeft_, 0.0f))) : 0;
}

int DesktopAdvertising::reportsDelivered() const {
    return reports_->delivered();
}

// --- The house advert ---------------------------------------------------------------------------

namespace {

/// Draws a line of text centred on `centre` (pixels, bottom-left origin).
void drawCentred(Painter& painter, std::string_view text, int pixelSize, Vec2 centre, Color color) {
    auto picture = painter.text(text, pixelSize);
    if (!picture) return;
    const Vec2 half{static_cast<float>(picture->width()) / 2, static_cast<float>(picture->height()) / 2};
    const Vec2 lo = centre - half;
    const Vec2 hi = centre + half;
    // Two triangles share the diagonal from lo to hi. A 200 by 40 picture centred on (640, 360)
    // spans (540, 340) to (740, 380).
    const std::array<Vertex2D, 6> v{{{lo, color, {0, 0}},
                                     {{hi.x, lo.y}, color, {1, 0}},
                                     {hi, color, {1, 1}},
                                     {lo, color, {0, 0}},
                                     {hi, color, {1, 1}},
                                     {{lo.x, hi.y}, color, {0, 1}}}};
    painter.drawTriangles(v, picture.get());
}

}  // namespace

void DesktopAdvertising::draw(Painter& painter) const {
    if (!showing_) return;
    const float w = static_cast<float>(painter.width());
    const float h = static_cast<float>(painter.height());
    // Text scales with the height: 720 gives 40, and 120 for the large title; below 144 the unit
    // stays at 8.
    const int unit = std::max(8, static_cast<int>(h / 18));
    painter.fill({0, 0, w, h}, {0.07f, 0.09f, 0.16f, 1});
    painter.fill({0, h * 0.36f, w, h * 0.30f}, {0.85f, 0.35f, 0.1f, 1});
    drawCentred(painter, "Advert", unit, {w / 2, h * 0.9f}, {0.7f, 0.7f, 0.75f, 1});
    drawCentred(painter, "RIDGELINE", unit * 3, {w / 2, h * 0.55f}, {1, 1, 1, 1});
    drawCentred(painter, "50 stunt trials. Ride them all.", unit, {w / 2, h * 0.42f}, {1, 0.95f, 0.85f, 1});
    drawCentred(painter, "Reward in " + std::to_string(countdown()), unit, {w / 2, h * 0.18f},
                {1, 0.85f, 0.2f, 1});
}

}  // namespace engine
