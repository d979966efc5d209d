#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"
#include "engine/core/report.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class Behaviour;
class Scheduler;
namespace detail {
struct CopyMap;
}

/// A platform subsystem plugged into the frame (physics, input, tweens, rendering, audio).
/// Each hook is called at its place in the frame order:
/// fixed steps [fixedUpdate, fixedStep, deliverContacts, fixed-step routines] → input → update →
/// delayed calls and routines → animate → lateUpdate → render → end of frame.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void fixedStep(float /*seconds*/) {}
    virtual void deliverContacts() {}
    virtual void input() {}
    virtual void animate() {}
    virtual void render() {}
    /// A scene finished loading and woke up.
    virtual void sceneLoaded(Scene&) {}
};

/// The engine context: owns the subsystems, the scenes, time and the scheduler. Built once in main
/// (or a test); every component reaches it through its object.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ComponentRegistry& registry() { return registry_; }
    AssetLibrary& assets() { return assets_; }
    const Time& time() const { return time_; }
    Time& time() { return time_; }
    Report& report() { return report_; }
    Scheduler& scheduler() { return *scheduler_; }

    /// Adds a subsystem; hooks run in the order subsystems were added.
    template <class T>
    T& add(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        const std::size_t slot = subsystemSlot<T>();
        if (slot >= subsystemsBySlot_.size()) subsystemsBySlot_.resize(slot + 1, nullptr);
        subsystemsBySlot_[slot] = &ref;
        subsystems_.push_back(std::move(subsystem));
        return ref;
    }
    template <class T, class... Args>
    T& emplace(Args&&... args) {
        return add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// The subsystem of that class, or null when this engine was built without it.
    template <class T>
    T* find() const {
        // Behaviours look subsystems up every step: a table index, not a hash of the type's name.
        const std::size_t slot = subsystemSlot<T>();
        return slot < subsystemsBySlot_.size() ? static_cast<T*>(subsystemsBySlot_[slot]) : nullptr;
    }

    // --- Scenes -------------------------------------------------------------------------------
    void setSceneSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* sceneSource() const { return source_.get(); }
    /// The loaded scene (an empty one named "" before the first load).
    Scene& activeScene() { return *active_; }
    /// Objects marked to survive scene loads live here.
    Scene& survivors() { return *survivors_; }
    /// Loads at the end of this frame, replacing the active scene. False (logged) if unknown.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    /// Loads on a later frame; the handle reports progress.
    std::shared_ptr<const AsyncLoad> loadSceneAsync(std::string_view name);
    /// Loads at once (start-up and tests). False if the scene is unknown or its file is bad;
    /// the engine is then marked failed.
    bool loadSceneNow(std::string_view name);
    /// With this on, once a loaded scene has been shown the scene source readies its next load
    /// (see SceneSource::prepare), so a restart builds nothing. For a window, which has time to
    /// spare between frames; a headless ride, which seldom reloads, would only pay for it.
    void setReadyAhead(bool on) { readyAhead_ = on; }
    /// Wakes a scene built by hand (tests); loadScene* do this themselves.
    void wake(Scene& scene);
    /// A fresh live scene replacing the active one (tests and tools build objects into it).
    Scene& newScene(std::string name);

    // --- Objects ------------------------------------------------------------------------------
    /// An active object by name, in the active scene then the survivors; null when none.
    Object* findOrNull(std::string_view name) const;
    /// As findOrNull, and logs what it searched for when nothing is found.
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    /// Changes whenever an object is made, removed, hung elsewhere, renamed or switched on or off,
    /// so a lookup by name can be kept until the answer could differ.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    /// A copy of `original` and its subtree, with references inside the copy remapped to the copy.
    /// It goes under `parent` (null: a root of the active scene) and wakes if active.
    Object& instantiate(const Object& original, Object* parent = nullptr);
    /// As instantiate, placed at a world pose before it wakes, so its bodies and joints start there.
    Object& instantiate(const Object& original, Object* parent, Vec3 position, Quat rotation);
    /// As instantiate, as a root of `scene` (a scene being built stays asleep until it wakes).
    Object& instantiate(const Object& original, Scene& scene);
    /// Copies every root of `from` (and its subtree) as roots of `into`, references between them
    /// remapped to the copies. `into` must not be live; it wakes when the engine wakes it.
    void copyScene(const Scene& from, Scene& into);
    /// Moves every root of `from` into `into`; neither may be live.
    void moveScene(Scene& from, Scene& into);
    /// A copy of the named prefab, or null (logged) if there is none.
    Object* instantiatePrefab(std::string_view name, Object* parent = nullptr);
    /// Destroys at the end of the frame.
    void destroy(Object& object);
    void destroy(Component& component);
    /// Keeps a root object (and its subtree) across scene loads.
    void dontDestroyOnLoad(Object& object);

    // --- Frames -------------------------------------------------------------------------------
    /// Runs one frame of `seconds` real time (clamped to Time::kMaxFrameTime).
    void frame(float seconds);
    /// Stops the run with an error (a bad data file, say); the program exits non-zero.
    void fail(std::string message);
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Called at the end of a run to add fields to the report.
    void addReporter(std::function<void(Report&)> reporter) { reporters_.push_back(std::move(reporter)); }
    Report& finishReport();

    // --- Used by objects and components ---------------------------------------------------------
    void componentAttached(Component& component);
    void componentActivityChanged(Component& component);
    void objectWentInactive(Object& object);
    /// Objects that just became active: every awake, then every onEnable, as on a scene load.
    void objectsActivated(const std::vector<Object*>& objects);
    /// Gives a deferred stand-in the components and children of its prefab (references inside
    /// the copy remapped, the prefab's root standing for the stand-in) and clears its mark. An
    /// unknown prefab is a logged error and leaves it empty. The stand-in must not be active yet.
    void fillDeferred(Object& standIn);

private:
    friend class Object;
    friend class Scene;
    /// A small number per subsystem class, the same for every engine, handed out on first use.
    static std::size_t newSubsystemSlot();
    template <class T>
    static std::size_t subsystemSlot() {
        static const std::size_t slot = newSubsystemSlot();
        return slot;
    }
    void hierarchyChanged() { ++hierarchyVersion_; }
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncLoad> async;
        std::uint64_t requestedFrame = 0;
    };

    /// Where a copy is placed in the world.
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    /// A change to the tree asked for while the engine walks objects switching off or being torn
    /// down: it waits until the outermost walk ends, so no walk sees the lists it goes through
    /// change under it. Changes whose object or parent went away meanwhile lapse.
    struct PendingChange {
        Ref<Object> object;                    // attach to it or move it
        std::unique_ptr<Component> component;  // attach this to `object`
        std::unique_ptr<Object> made;          // hang this new object under `parent` or in `scene`
        Ref<Object> parent;                    // new parent (null with toRoot: a root)
        Scene* scene = nullptr;
        bool toRoot = false;
        bool keepWorldPose = true;
        std::optional<Pose> pose;  // the world pose `made` takes as it is hung
    };
    bool walking() const { return walks_ > 0; }
    /// Runs `f` as a walk: changes to the tree it asks for wait for the end of the outermost walk.
    template <class F>
    void walk(F&& f);
    void queueAttach(Object& object, std::unique_ptr<Component> component);
    void queueHang(std::unique_ptr<Object> made, Object* parent, Scene& scene, const Pose* pose = nullptr);
    void queueMove(Object& object, Object* newParent, bool keepWorldPose);
    void applyPendingChanges();
    /// Hangs a sleeping object under `parent` (null: a root of `home`), places it at `pose` if
    /// given, and wakes it if active.
    void hang(std::unique_ptr<Object> made, Object* parent, Scene& home, const Pose* pose = nullptr);
    /// False once `object` is being torn down or belongs to a scene being unloaded.
    bool canReceive(const Object* object) const;

    void fixedStep();
    void flushStarts();
    void endOfFrame();
    void destroyNow(Object& object);
    void destroyNow(Component& component);
    void teardown(Object& object);
    void enable(Component& c);
    void disable(Component& c);
    void unloadActive();
    /// Keeps a torn-down root for settle to free; references to it read null at once.
    void retire(std::unique_ptr<Object> root);
    /// The work a load leaves for later, done once its scene has been shown: frees what the
    /// unload retired and, with ready-ahead on, readies the next load of the scene.
    void settle();
    bool requestLoad(std::string name, std::shared_ptr<AsyncLoad> async);
    template <class F>
    void eachLiveBehaviour(F&& call);
    Object& copyInto(const Object& original, Scene& home, Object* parent, const Pose* pose = nullptr);
    std::unique_ptr<Object> copySubtree(const Object& from, Scene& home, detail::CopyMap& copies);
    void copyChildren(const Object& from, Object& into, detail::CopyMap& copies);
    /// Fills the deferred stand-ins that are active in a scene about to wake.
    void fillActiveDeferred(Object& object);

    ComponentRegistry registry_;
    AssetLibrary assets_;
    Time time_;
    Report report_;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::vector<Subsystem*> subsystemsBySlot_;  // by subsystemSlot<T>()
    std::unique_ptr<SceneSource> source_;
    std::uint64_t hierarchyVersion_ = 0;  // before the scenes, which count themselves in
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;

    std::vector<Ref<Behaviour>> behaviours_;  // live behaviours, in enable order
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<PendingLoad> pendingLoads_;
    int walks_ = 0;
    std::vector<PendingChange> pendingChanges_;
    const Scene* unloading_ = nullptr;              // a scene whose objects are being torn down for good
    std::vector<std::unique_ptr<Object>> retired_;  // torn down, not yet freed
    bool readyAhead_ = false;
    int framesToSettle_ = 0;  // frame ends until settle (0: nothing to settle)
    std::vector<std::function<void(Report&)>> reporters_;
    bool failed_ = false;
    bool quitRequested_ = false;
    std::string failure_;
};

}  // namespace engine
