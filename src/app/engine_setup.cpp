#include "engine_setup.h"

#include <cmath>

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/net/net.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game.h"

const engine::ScriptButtons& rideButtons() {
    return game::rideButtons();
}

void mapPlayerControls(engine::Input& input) {
    static const struct {
        const char* button;
        std::vector<const char*> controls;
    } kControls[] = {
        {"ForwardInput", {"Up", "Pad Right Trigger", "Pad A"}},
        {"BackwardInput", {"Down", "Pad Left Trigger", "Pad B"}},
        {"LeftLean", {"Left", "Pad Left", "Pad Stick Left"}},
        {"RightLean", {"Right", "Pad Right", "Pad Stick Right"}},
    };
    for (const auto& [button, controls] : kControls)
        for (const char* control : controls) input.mapControl(control, button);
    input.openGamepads();
}

namespace {
/// An installed game keeps its data beside its executable, in <prefix>/share/ridgeline/<name>
/// for <prefix>/bin/ridgeline; empty when this executable is not installed so.
std::filesystem::path installedDirectory(const char* name) {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    const std::filesystem::path bin = std::filesystem::path(base).parent_path();
    SDL_free(base);
    std::error_code error;
    std::filesystem::path dir = bin.parent_path() / "share" / "ridgeline" / name;
    return std::filesystem::is_directory(dir, error) ? dir : std::filesystem::path{};
}

std::filesystem::path dataDirectory(const char* variable, const char* name, const char* built) {
    if (const char* dir = std::getenv(variable); dir && *dir) return dir;
    if (std::filesystem::path installed = installedDirectory(name); !installed.empty()) return installed;
    return built;
}
}  // namespace

std::filesystem::path contentDirectory() {
    return dataDirectory("RIDGELINE_CONTENT_DIR", "content", RIDGELINE_CONTENT_DIR);
}

std::filesystem::path generatedDirectory() {
    return dataDirectory("RIDGELINE_GENERATED_DIR", "generated", RIDGELINE_GENERATED_DIR);
}

bool setUpEngine(engine::Engine& e, const EngineSetup& setup) {
    // The window opens first and shows the loading screen; the store, the audio device, the
    // clips, textures and the first scene all load behind it.
    engine::RenderSettings render;
    render.backend = !setup.headless || setup.window ? engine::Backend::Window
                     : setup.offscreen               ? engine::Backend::Offscreen
                                                     : engine::Backend::Null;
    render.width = setup.width;
    render.height = setup.height;
    render.vsync = !setup.headless;
    render.fontFile = setup.contentDir / "fonts" / "LeagueSpartan-Bold.otf";
    render.fallbackFontFile = setup.contentDir / "fonts" / "DejaVuSans.ttf";
    auto window = std::make_unique<engine::Render>(render);
    if (!setup.headless) {
        // The title where the start scene's loading page puts it (96 and 40 canvas units up, on a
        // 1280 x 720 canvas scaled by both sides), so the switch to the scene does not show.
        const float scale = std::sqrt(static_cast<float>(window->screenWidth()) / 1280.0f *
                                      static_cast<float>(window->screenHeight()) / 720.0f);
        window->drawPlainFrame(
            setup.loadingColour,
            {"RIDGELINE", {1, 0.6f, 0.1f, 1}, static_cast<int>(std::lround(96 * scale)), 40 * scale});
    }

    // Hooks run in the order subsystems are added: physics 2D before 3D in the fixed step,
    // tweens before audio follows its sources, rendering last.
    e.add(engine::Store::open(setup.dataDir, setup.dataDirIsTemporary ? engine::Durability::Throwaway
                                                                      : engine::Durability::Synced));
    e.emplace<engine::Physics2D>();
    e.emplace<engine::Physics3D>();
    auto& input = e.emplace<engine::Input>(e);
    // Downloads reach the game in the input hook, before the frame's updates and routines;
    // headless runs wait for them there.
    e.emplace<engine::Http>(engine::NetSettings{.waitForResults = setup.headless});
    e.emplace<engine::Tweens>();
    e.emplace<engine::Audio>(
        e, setup.headless ? engine::AudioBackendKind::Null : engine::AudioBackendKind::Device);
    auto& screen = e.add(std::move(window));
    // The UI reads this frame's pointer in its input hook and draws over the cameras.
    e.emplace<engine::Ui>(e);
    input.setScreenSize(screen.screenWidth(), screen.screenHeight());
    input.setWindowSize(screen.windowWidth(), screen.windowHeight());
    // After Render and Ui: the house advert draws over the UI canvases.
    engine::PlatformSettings platform = engine::PlatformSettings::forRun(setup.headless);
    if (!setup.catalogueAddress.empty()) platform.catalogueAddress = setup.catalogueAddress;
    platform.dataDir = setup.dataDir;
    engine::addPlatformServices(e, platform);

    engine::registerPhysics2DComponents(e.registry());
    engine::registerPhysics3DComponents(e.registry());
    engine::registerAudioComponents(e.registry());
    engine::registerRenderComponents(e.registry());
    engine::registerUiComponents(e.registry());
    engine::registerSynthesisedClips(e.assets());
    engine::loadTextures(e.assets(), setup.contentDir / "textures");
    game::install(e);

    try {
        engine::loadMaterials(e.assets(), setup.contentDir / "materials.json");
        e.setSceneSource(std::make_unique<engine::JsonSceneSource>(
            e, setup.contentDir, std::vector<std::filesystem::path>{setup.generatedDir / "prefabs"}));
    } catch (const engine::DataError& error) {
        e.fail(error.what());
        return false;
    }
    return true;
}
