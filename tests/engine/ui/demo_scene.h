#pragma once
// Loads content/scenes/demo.json into an engine with the render and UI components registered,
// for the demo scene's test and the rendering benchmark.

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine::testing {

/// A scene source holding only the demo scene, read from the content folder.
class DemoSceneSource : public SceneSource {
public:
    explicit DemoSceneSource(Engine& engine) : engine_(engine) {}
    const std::vector<std::string>& sceneNames() const override { return names_; }
    void buildScene(std::string_view, Scene& into) override {
        std::string file = std::string(RIDGELINE_CONTENT_DIR) + "/scenes/demo.json";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        buildFromJson(engine_, text.str(), file, into);
    }
    Object* prefab(std::string_view) override { return nullptr; }

private:
    Engine& engine_;
    std::vector<std::string> names_{"demo"};
};

/// Adds Render (with the content font) and Ui to `engine` and loads the demo scene.
inline Render& loadDemo(Engine& engine, Backend backend, int width = 1280, int height = 720) {
    Render& render = engine.emplace<Render>(
        RenderSettings{backend, width, height, std::string(RIDGELINE_CONTENT_DIR) + "/fonts/DejaVuSans.ttf"});
    engine.emplace<Ui>(engine);
    registerRenderComponents(engine.registry());
    registerUiComponents(engine.registry());
    engine.setSceneSource(std::make_unique<DemoSceneSource>(engine));
    engine.loadSceneNow("demo");
    return render;
}

}  // namespace engine::testing
