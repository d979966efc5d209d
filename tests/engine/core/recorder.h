#pragma once
// A behaviour that writes every callback it gets into a shared journal, for order tests.

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/scheduler.h"

namespace engine::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
public:
    // These names are how sendMessage(), call() and invoke() find a method; a name that is not
    // registered is reported in the log instead.
    Recorder() {
        operation("Ping", &Recorder::ping);
        operation("Count", &Recorder::count);
        operation("Add", &Recorder::add);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void ping() { note("ping"); }
    void count() { ++counted; }
    void add(int amount) { total += amount; }

    // Not owned: the journal must outlive the component, because onDisable and onDestroy can still
    // write to it at shutdown.
    Journal* journal = nullptr;
    int counted = 0;
    int total = 0;
    bool quietFrames = true;  // leave per-frame callbacks out of the journal

private:
    void note(const std::string& what) {
        if (!journal) return;
        bool perFrame = what == "update" || what == "lateUpdate" || what == "fixedUpdate";
        if (perFrame && quietFrames) return;
        journal->push_back(object().name() + "." + what);
    }
};

/// A scene source whose scenes are built by functions (no files).
class FunctionSceneSource : public SceneSource {
public:
    using Builder = std::function<void(Scene&)>;
    void add(std::string name, Builder build) {
        names_.push_back(name);
        builders_.emplace_back(std::move(name), std::move(build));
    }
    const std::vector<std::string>& sceneNames() const override { return names_; }
    void buildScene(std::string_view name, Scene& into) override {
        for (auto& [n, b] : builders_)
            if (n == name) b(into);
    }
    Object* prefab(std::string_view) override { return nullptr; }
    void prepare(std::string_view name) override { prepared.emplace_back(name); }

    std::vector<std::string> prepared;  // the scenes the engine asked to ready, in order

private:
    std::vector<std::string> names_;
    std::vector<std::pair<std::string, Builder>> builders_;
};

// Shorter than the 0.02 s fixed step, so some frames run no step.
inline constexpr float kFrame = 1.0f / 60;

}  // namespace engine::test
