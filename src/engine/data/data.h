#pragma once
// Scene and prefab files in JSON. A scene file holds `{"objects": [...]}`, a prefab file
// `{"object": {...}}`; each object is
//
//   {"name": "Cam", "tag": "MainCamera", "layer": 0, "active": true,
//    "position": [0, 1, -10], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Camera", "enabled": true, "<field>": <value>}],
//    "children": [...]}
//
// Components and fields go by their registered names (see ComponentRegistry). Object references
// are paths from the file's roots ("Level/Start"; in a prefab they start with the prefab root's
// name), component references the path of the object holding the component, assets their
// registered name, enums their name; null means none. An object {"prefab": "NAME", ...} is a copy
// of that prefab; its other keys ("name", "position", "active", "components", "children" ...) apply on
// top, and the file's references may point into the copy. With "deferred": true the copy is made
// only when the object first becomes active (Object::deferredPrefab): until then it is an empty
// stand-in with the file's name (default: the prefab's), flags and pose, which nothing may point
// into and which takes no components or children of its own. A bad file is a DataError whose message
// reads "FILE: OBJECT/PATH: Component.field: what is wrong".

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

/// Builds the objects of a scene file's text as roots of `into`, which must not be live yet (its
/// objects wake when the engine wakes the scene, after every reference is set). `fileLabel` names
/// the file in messages. Throws DataError; `into` may then hold part of the file and is to be
/// dropped, never woken.
void buildFromJson(Engine& engine, std::string_view text, std::string_view fileLabel, Scene& into);

/// As buildFromJson for a prefab file: builds its one root object into `into` and returns it.
Object& buildPrefabFromJson(Engine& engine, std::string_view text, std::string_view fileLabel, Scene& into);

/// The scene names of a scene list file (`{"scenes": ["start", ...]}`), by build index.
/// Throws DataError for a bad list (not names, a name twice, a name that leaves its folder).
std::vector<std::string> readSceneList(std::string_view text, std::string_view fileLabel);

/// True when `name` names a file inside its folder: not empty, no path separator, no "..".
bool isContentName(std::string_view name);

/// Scenes and prefabs read from a content folder:
///   content/scenes/scenes.json   the scene list;   content/scenes/NAME.json   a scene;
///   content/prefabs/NAME.json    a prefab, else the first of `prefabFolders` that has NAME.json
///                                (data the build makes from the content).
class JsonSceneSource : public SceneSource {
public:
    /// Reads the scene list; throws DataError naming the file when it is missing or bad.
    JsonSceneSource(Engine& engine, std::filesystem::path contentDir,
                    std::vector<std::filesystem::path> prefabFolders = {});
    ~JsonSceneSource() override;

    const std::vector<std::string>& sceneNames() const override { return sceneNames_; }
    /// Reads content/scenes/NAME.json into `into`; throws DataError for a missing or bad file.
    /// The file is read and built on the scene's first load and kept (asleep); later loads copy
    /// the kept objects, which is several times quicker than reading the file again.
    void buildScene(std::string_view name, Scene& into) override;
    /// The template of content/prefabs/NAME.json, read on the first call and kept (asleep) for
    /// later ones. A missing file or a name that would leave the folder is a logged error and
    /// null; a bad file also fails the engine, since the content is broken.
    Object* prefab(std::string_view name) override;
    /// Copies the kept scene ahead (if it has been built), so its next load takes that copy
    /// instead of making one.
    void prepare(std::string_view name) override;

private:
    Engine& engine_;
    std::filesystem::path contentDir_;
    std::vector<std::filesystem::path> prefabFolders_;  // content/prefabs first
    std::vector<std::string> sceneNames_;
    std::map<std::string, std::unique_ptr<Scene>, std::less<>> prefabs_;
    std::map<std::string, std::unique_ptr<Scene>, std::less<>> scenes_;  // as first built, asleep
    std::unique_ptr<Scene> ready_;      // a copy of one kept scene made ahead, asleep, named as it
    std::vector<std::string> loading_;  // prefabs being read, outermost first
};

}  // namespace engine
