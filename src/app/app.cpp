#include "app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/audio/audio.h"
#include "engine/data/data.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"

namespace {
constexpr float kHeadlessFrame = 1.0f / 60;
constexpr double kHeadlessDefaultSeconds = 120;

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ridgeline-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}
}  // namespace

std::filesystem::path contentDirectory() {
    if (const char* dir = std::getenv("RIDGELINE_CONTENT_DIR"); dir && *dir) return dir;
    return RIDGELINE_CONTENT_DIR;
}

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
    engine_.reset();
    if (!temporaryDataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryDataDir_, ignored);
    }
}

bool App::setUp() {
    std::filesystem::path dataDir;
    if (options_.dataDir) {
        dataDir = *options_.dataDir;
    } else if (options_.headless) {
        temporaryDataDir_ = makeTemporaryDirectory();
        if (temporaryDataDir_.empty()) {
            engine::log::error("cannot make a temporary data directory");
            return false;
        }
        dataDir = temporaryDataDir_;
    } else {
        dataDir = engine::defaultDataDirectory();
    }

    engine_ = std::make_unique<engine::Engine>();
    engine::Engine& e = *engine_;
    e.add(engine::Store::open(dataDir));
    // Hook order is frame order within each phase: tweens animate before audio follows sources.
    e.emplace<engine::Tweens>();
    e.emplace<engine::Audio>(e, options_.headless ? engine::AudioBackendKind::Null : engine::AudioBackendKind::Device);
    engine::registerAudioComponents(e.registry());
    engine::registerSynthesisedClips(e.assets());
    try {
        e.setSceneSource(std::make_unique<engine::JsonSceneSource>(e, contentDirectory()));
    } catch (const engine::DataError& error) {
        e.fail(error.what());
        return false;
    }

    const auto& names = e.sceneSource()->sceneNames();
    std::string first = options_.scene ? *options_.scene : (names.empty() ? "" : names.front());
    return e.loadSceneNow(first);
}

int App::run() {
    auto wallStart = std::chrono::steady_clock::now();
    if (!setUp()) {
        if (engine_ && !engine_->failed()) engine_->fail("cannot start");
        if (options_.headless && engine_) printReport(0);
        return 1;
    }
    if (!options_.headless) {
        std::fprintf(stderr, "ridgeline: the windowed game needs the rendering layer; run with --headless\n");
        return 1;
    }
    runHeadless();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    printReport(wall);
    return engine_->failed() ? 1 : 0;
}

void App::runHeadless() {
    engine::Engine& e = *engine_;
    const double limit = options_.seconds.value_or(kHeadlessDefaultSeconds);
    // Frames are counted in unscaled time so a paused game still ends.
    while (!e.quitRequested() && e.time().preciseUnscaledTime() + 1e-9 < limit) e.frame(kHeadlessFrame);
}

void App::printReport(double wallSeconds) {
    engine::Engine& e = *engine_;
    engine::Report& report = e.report();
    report.set("scene", e.activeScene().name());
    report.set("gameSeconds", e.time().preciseTime());
    report.set("frames", static_cast<std::int64_t>(e.time().frameCount()));
    report.set("wallSeconds", wallSeconds);
    report.set("speed", wallSeconds > 0 ? e.time().preciseTime() / wallSeconds : 0.0);
    if (e.failed()) report.set("error", e.failure());
    e.finishReport();
    std::cout << report.toJson() << std::endl;
}
