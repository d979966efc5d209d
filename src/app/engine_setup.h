#pragma once

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/input/input_script.h"

/// Where the data the build makes from the content is: $RIDGELINE_GENERATED_DIR, else
/// share/ridgeline/generated beside an installed executable, else the build tree's generated/.
std::filesystem::path generatedDirectory();

/// How to assemble an engine for a run: the app's runs and the game's tests use the same steps.
struct EngineSetup {
    bool headless = true;    ///< null audio, no vibration device, no window
    bool offscreen = false;  ///< headless drawing into memory (for screenshots)
    bool window = false;     ///< headless, but drawing into a window, unpaced (window benchmarks)
    int width = 1280;        ///< screen size in pixels
    int height = 720;
    std::filesystem::path dataDir;     ///< where the stored settings live (empty: memory only)
    bool dataDirIsTemporary = false;   ///< deleted after the run: writes need not wait for the disk
    std::filesystem::path contentDir;  ///< scenes, prefabs, levels, fonts
    std::string catalogueAddress;      ///< the promotion catalogue (empty: the deployment's)
    /// Prefabs the build makes from the content (the levels); searched after the content's own.
    std::filesystem::path generatedDir = generatedDirectory();
    /// What a window shows from the moment it opens until the first scene draws: the start
    /// scene's loading screen, so the switch to it does not show.
    engine::Color loadingColour{0.07f, 0.09f, 0.16f, 1};
};

/// Adds every subsystem in frame-hook order, registers every component type and synthesised clip,
/// installs the game and sets the scene source. False when the content cannot be read; the engine
/// is then marked failed with the reason.
bool setUpEngine(engine::Engine& engine, const EngineSetup& setup);

/// The ride's buttons as input scripts name them ("gas", "brake", "left", "right").
const engine::ScriptButtons& rideButtons();

namespace engine {
class Input;
}
/// The keyboard's arrows and the game controllers' triggers, A/B, d-pad and left stick hold the
/// driving buttons, and game controllers are taken from now on. Windowed runs only: a headless
/// ride's buttons are held by its script alone.
void mapPlayerControls(engine::Input& input);

/// Where the game's data files are: $RIDGELINE_CONTENT_DIR, else share/ridgeline/content beside an
/// installed executable (<prefix>/bin/ridgeline), else the source tree's content/.
std::filesystem::path contentDirectory();
