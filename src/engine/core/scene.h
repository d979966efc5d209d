#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Engine;

/// A bad data file: the message names the file, the object path and the field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A tree of objects loaded together. A scene is "live" once the engine has woken it; objects
/// built into a scene that is not live (while loading, or prefab templates) stay asleep.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Position in the scene list, or -1 for scenes outside it (survivors, prefab templates).
    int buildIndex() const { return buildIndex_; }
    bool live() const { return live_; }
    Engine& engine() const { return engine_; }

    /// A new, active, empty object under `parent` (null: a root of this scene).
    Object& createObject(std::string name, Object* parent = nullptr);

    std::size_t rootCount() const { return roots_.size(); }
    Object& root(std::size_t index) const { return *roots_.at(index); }
    /// An object by path from the roots ("Level/Start"); includes inactive objects.
    Object* findPath(std::string_view path) const;

    /// Visits every object, parents before children, in order.
    template <class F>
    void forEachObject(F&& visit) const {
        for (const auto& root : roots_) visitTree(*root, visit);
    }

private:
    friend class Engine;
    friend class Object;

    template <class F>
    static void visitTree(Object& o, F& visit) {
        visit(o);
        for (std::size_t i = 0; i < o.childCount(); ++i) visitTree(o.child(i), visit);
    }
    void adoptRoot(std::unique_ptr<Object> object);
    std::unique_ptr<Object> releaseRoot(Object& object);
    bool hasRoot(const Object& object) const;

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

/// Where scenes and prefabs come from (the data layer provides one).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Scene names by build index.
    virtual const std::vector<std::string>& sceneNames() const = 0;
    /// Fills `into` with the named scene's objects; throws DataError for a bad file.
    virtual void buildScene(std::string_view name, Scene& into) = 0;
    /// The template object of a prefab (kept by the source), or null with a logged error.
    virtual Object* prefab(std::string_view name) = 0;
    /// Readies the next load of the named scene while nothing waits on it (an engine with
    /// ready-ahead on calls this once the scene has been shown); what was readied for another goes.
    virtual void prepare(std::string_view /*name*/) {}
};

/// A scene load that finishes on a later frame.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0;  ///< 0 to 1
    bool done = false;
};

}  // namespace engine
