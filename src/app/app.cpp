#include "app.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "engine_setup.h"
#include "frame_pacer.h"
#include "game.h"
#include "level_overview.h"
#include "stop_signals.h"

namespace {
constexpr float kHeadlessFrame = 1.0f / 60;
constexpr double kHeadlessDefaultSeconds = 120;
/// Game seconds a level run goes on after the level is complete or failed, so the page shows.
constexpr double kAfterLevelEnd = 2;
/// Seconds a level runs before its overview is drawn, so hanging bridges have settled.
constexpr double kOverviewSettle = 2;

}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() = default;

std::filesystem::path App::dataDirectory() {
    if (options_.dataDir) return *options_.dataDir;
    // Watching a recorded ride changes no one's progress or best times.
    if (!options_.headless && !options_.replay) return engine::defaultDataDirectory();
    temporaryData_.emplace();
    if (!*temporaryData_)
        engine::log::error("cannot make a temporary data directory; settings stay in memory");
    return temporaryData_->path();
}

bool App::setUp() {
    engine_ = std::make_unique<engine::Engine>();
    engine::Engine& e = *engine_;
    EngineSetup setup;
    setup.headless = options_.headless;
    setup.offscreen = options_.screenshot.has_value() || options_.overview.has_value();
    setup.width = options_.width;
    setup.height = options_.height;
    setup.dataDir = dataDirectory();
    setup.dataDirIsTemporary = temporaryData_ && *temporaryData_;
    setup.contentDir = contentDirectory();
    setup.catalogueAddress = options_.catalogue.value_or("");
    if (!setUpEngine(e, setup)) return false;
    render_ = e.find<engine::Render>();
    if (options_.replay) {
        std::optional<game::RecordedRide> ride = game::recordedRide(*options_.replay);
        if (!ride) {
            e.fail("cannot replay " + options_.replay->string());
            return false;
        }
        options_.level = ride->level;
        options_.inputs = options_.replay;
        rideFrames_ = std::move(ride->frames);
    } else if (options_.inputs && options_.headless) {
        // A recorded ride given as a script rides its own frames too, so it rides exactly.
        if (std::optional<game::RecordedRide> ride = game::recordedRide(*options_.inputs, true))
            rideFrames_ = std::move(ride->frames);
    }
    if (options_.level) game::storeLevel(e, *options_.level);
    if (options_.inputs) {
        auto script = engine::InputScript::load(options_.inputs->string(), rideButtons());
        if (!script) {
            e.fail("cannot use the input script " + options_.inputs->string());
            return false;
        }
        e.find<engine::Input>()
            ->playScript(std::move(*script), rideButtons())
            .startOnLoad(game::levelScene());
    }
    if (options_.pad && !plugInPad()) return false;
    // A level run rides in the in-game scene unless another scene is asked for.
    std::string first = e.sceneSource()->sceneNames().front();
    if (options_.scene)
        first = *options_.scene;
    else if (options_.level || options_.inputs)
        first = game::levelScene();
    return e.loadSceneNow(first);
}

int App::run() {
    using Clock = std::chrono::steady_clock;
    auto started = Clock::now();
    if (!setUp()) {
        if (!engine_->failed()) engine_->fail("cannot start");
        if (options_.headless) printReport(0, 0);
        return 1;
    }
    auto running = Clock::now();
    if (options_.headless) {
        // Only the last frame is looked at: draw it once, after the run.
        render_->setPaused(true);
        runHeadless();
    } else {
        runWindowed();
    }
    auto ended = Clock::now();
    if (options_.overview && !engine_->failed() &&
        !LevelOverview::save(*engine_, *options_.level, *options_.overview))
        engine_->fail("cannot write the overview " + options_.overview->string());
    if (options_.screenshot) {
        if (options_.headless) render_->drawFrame();
        if (!render_->saveScreenshot(*options_.screenshot))
            engine_->fail("no screenshot written to " + options_.screenshot->string());
    }
    if (options_.headless)
        printReport(std::chrono::duration<double>(running - started).count(),
                    std::chrono::duration<double>(ended - running).count());
    if (options_.stats) std::cout << stats_.toJson() << std::endl;
    return engine_->failed() ? 1 : 0;
}

void App::runHeadless() {
    engine::Engine& e = *engine_;
    const double limit =
        options_.overview ? kOverviewSettle : options_.seconds.value_or(kHeadlessDefaultSeconds);
    // Frames are counted in unscaled time so a paused game still ends; a level run ends a little
    // after its level is complete or failed.
    const double linger = options_.linger.value_or(kAfterLevelEnd);
    std::optional<double> levelEnd;
    auto last = std::chrono::steady_clock::now();
    while (!e.quitRequested() && e.time().preciseUnscaledTime() + 1e-9 < limit) {
        if (stoppedBySignal()) break;
        const float length = frameLength(kHeadlessFrame);
        // As a key script is read at the time a frame ends, so is the pad's: its press arrives
        // before the frame it is held in and acts in it. Seconds since the start, paused or not,
        // so a pad script can also press through the pages.
        if (pad_) drivePad(e.time().preciseUnscaledTime() + length);
        frame(length);
        if (options_.stats) {
            // Headless frames follow each other without waiting: these are the times spent in them.
            const auto now = std::chrono::steady_clock::now();
            stats_.frame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        if (!levelEnd && game::levelEnded()) levelEnd = e.time().preciseTime();
        if (levelEnd && e.time().preciseTime() + 1e-9 >= *levelEnd + linger) break;
    }
}

namespace {
/// Counts scene loads, so the loop can show a new scene's first frame as soon as it is loaded.
class SceneLoads : public engine::Subsystem {
public:
    void sceneLoaded(engine::Scene&) override { ++count; }
    std::uint64_t count = 0;
};

bool isPressOrRelease(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.repeat == 0;
        default:
            return false;
    }
}
}  // namespace

void App::runWindowed() {
    engine::Engine& e = *engine_;
    if (render_->backend() != engine::Backend::Window) {
        // Without a display the game would run on unseen; say why and stop instead.
        e.fail("cannot open a window (no display?); run with --headless to play without one");
        return;
    }
    auto& input = *e.find<engine::Input>();
    // A replay is watched: the recorded ride holds the buttons, the keys and pads do not.
    if (!options_.replay) mapPlayerControls(input);
    auto& loads = e.emplace<SceneLoads>();
    // The loop draws after each frame's end, so a frame that ends in a scene load is never drawn:
    // the new scene's first frame runs at once and is the next picture.
    render_->setPaused(true);
    // A window waits for the display between frames: there is time to ready a restart ahead.
    e.setReadyAhead(true);
    auto handle = [&](const SDL_Event& event) {
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
            e.quit();
        render_->handleEvent(event);
        input.handleEvent(event);
        return isPressOrRelease(event);
    };
    using Clock = FramePacer::Clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<float>(d).count(); };
    FramePacer pacer;
    auto last = Clock::now();
    while (!e.quitRequested() && !stoppedBySignal()) {
        const bool pressed = pacer.wait(e.time().targetFrameRate(), handle);
        const auto started = Clock::now();
        if (options_.stats) stats_.frame(std::chrono::duration<double>(started - last).count());
        const std::uint64_t loadsBefore = loads.count;
        const std::string sceneBefore = e.activeScene().name();
        frame(frameLength(seconds(started - last)));
        last = started;
        // Each attempt at a replayed level rides the recorded frames from the first again.
        if (loads.count != loadsBefore) rideFrame_ = 0;
        if (loads.count != loadsBefore && !e.quitRequested()) {
            const auto now = Clock::now();
            frame(frameLength(seconds(now - last)));
            last = now;
        }
        // A press is answered on screen at once, not at the display's next refresh.
        if (pressed) render_->presentNextAtOnce();
        render_->drawFrame();
        // A restart reloads the scene that was showing.
        if (loads.count != loadsBefore && options_.stats && e.activeScene().name() == sceneBefore)
            stats_.restart(std::chrono::duration<double>(Clock::now() - started).count());
        if (options_.seconds && e.time().preciseUnscaledTime() >= *options_.seconds) e.quit();
    }
}

bool App::plugInPad() {
    engine::Engine& e = *engine_;
    padScript_ = engine::InputScript::load(options_.pad->string(), VirtualPad::scriptControls());
    if (!padScript_) {
        e.fail("cannot use the pad script " + options_.pad->string());
        return false;
    }
    // Headless there is no window to have the focus, and pad events would wait for one.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    mapPlayerControls(*e.find<engine::Input>());
    pad_ = std::make_unique<VirtualPad>();
    if (!pad_->attached()) {
        e.fail(std::string("cannot plug in a virtual game controller: ") + SDL_GetError());
        return false;
    }
    // Plugged in before the first frame, so a control the script holds from the start acts in it.
    deliverPadEvents();
    return true;
}

void App::drivePad(double seconds) {
    pad_->hold(padScript_->heldAt(seconds));
    deliverPadEvents();
}

void App::deliverPadEvents() {
    auto& input = *engine_->find<engine::Input>();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) input.handleEvent(event);
}

void App::frame(float seconds) {
    engine::Engine& e = *engine_;
    e.frame(seconds);
    // A level run in a scene without a level controller would ride nothing until its time is up.
    // By the second frame in the level scene its starts have run, the controller's among them.
    if (!(options_.level || options_.inputs) || levelChecked_) return;
    framesInLevelScene_ = e.activeScene().name() == game::levelScene() ? framesInLevelScene_ + 1 : 0;
    if (framesInLevelScene_ < 2) return;
    levelChecked_ = true;
    if (!game::levelStarted())
        e.fail("the level scene '" + game::levelScene() + "' has no LevelHandler: there is no level to ride");
}

bool App::stoppedBySignal() {
    const int signal = stopSignal();
    if (signal == 0) return false;
    // Not a clean run: the report says why it ended early and the exit code is 1.
    engine_->fail(std::string("stopped by ") + signalName(signal));
    return true;
}

float App::frameLength(float otherwise) {
    // Paused frames were left out of the recording: they move nothing.
    if (rideFrame_ < rideFrames_.size() && engine_->time().timeScale() > 0) return rideFrames_[rideFrame_++];
    return otherwise;
}

void App::printReport(double startSeconds, double wallSeconds) {
    engine::Engine& e = *engine_;
    engine::Report& report = e.report();
    report.set("scene", e.activeScene().name());
    report.set("gameSeconds", e.time().preciseTime());
    report.set("frames", static_cast<std::int64_t>(e.time().frameCount()));
    report.set("wallSeconds", wallSeconds);
    report.set("speed", wallSeconds > 0 ? e.time().preciseTime() / wallSeconds : 0.0);
    report.set("startSeconds", startSeconds);
    if (e.failed()) report.set("error", e.failure());
    e.finishReport();
    std::cout << report.toJson() << std::endl;
}
