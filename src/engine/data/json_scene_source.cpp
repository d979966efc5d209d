#include <algorithm>
#include <fstream>
#include <optional>
#include <set>

#include "engine/core/log.h"
#include "engine/data/data.h"
#include "engine/data/scene_builder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Content files are small; anything past this is not one of ours and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

/// The whole file, or nothing when it does not exist or cannot be read. Too large is a DataError.
std::optional<std::string> readFile(const fs::path& path) {
    std::error_code error;
    std::uintmax_t size = fs::file_size(path, error);
    if (error) return std::nullopt;
    if (size > kMaxFileBytes) throwDataError(path.string(), "", "larger than 64 MiB");
    std::ifstream in(path, std::ios::binary);
    std::string text(size, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return text;
}

}  // namespace

bool isContentName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::vector<std::string> readSceneList(std::string_view text, std::string_view fileLabel) {
    const json::Document document(text, fileLabel);
    const json::Value& list = readDataFile(document, fileLabel, "scenes");
    if (!list.isArray() || list.size() == 0)
        throwDataError(fileLabel, "scenes", "expected an array of scene names, got " + describeJson(list));
    std::vector<std::string> names;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json::Value& entry = list.elements()[i];
        const std::string where = "scenes[" + std::to_string(i) + "]";
        if (!entry.isString())
            throwDataError(fileLabel, where, "expected a name, got " + describeJson(entry));
        const std::string name(entry.string());
        if (!isContentName(name))
            throwDataError(fileLabel, where,
                           "'" + name + "' is not a scene name (it would leave the scenes folder)");
        if (!seen.insert(name).second) throwDataError(fileLabel, where, "'" + name + "' is listed twice");
        names.push_back(name);
    }
    return names;
}

JsonSceneSource::JsonSceneSource(Engine& engine, fs::path contentDir, std::vector<fs::path> prefabFolders)
    : engine_(engine), contentDir_(std::move(contentDir)) {
    prefabFolders_.push_back(contentDir_ / "prefabs");
    for (fs::path& folder : prefabFolders) prefabFolders_.push_back(std::move(folder));
    const fs::path file = contentDir_ / "scenes" / "scenes.json";
    std::optional<std::string> text = readFile(file);
    if (!text) throwDataError(file.string(), "", "cannot read the scene list");
    sceneNames_ = readSceneList(*text, file.string());
}

JsonSceneSource::~JsonSceneSource() = default;

void JsonSceneSource::buildScene(std::string_view name, Scene& into) {
    if (!isContentName(name))
        throw DataError("scene name '" + std::string(name) +
                        "' refused: not a plain file name inside the scenes folder");
    if (ready_ && ready_->name() == name) {
        engine_.moveScene(*ready_, into);
        ready_.reset();
        return;
    }
    auto kept = scenes_.find(name);
    if (kept == scenes_.end()) {
        const fs::path file = contentDir_ / "scenes" / (std::string(name) + ".json");
        std::optional<std::string> text = readFile(file);
        if (!text) throwDataError(file.string(), "", "cannot read the scene file");
        // Built apart and kept only once the whole file has built: a bad file is read again next time.
        auto built = std::make_unique<Scene>(engine_, std::string(name), -1);
        buildFromJson(engine_, *text, file.string(), *built);
        kept = scenes_.emplace(std::string(name), std::move(built)).first;
    }
    engine_.copyScene(*kept->second, into);
}

void JsonSceneSource::prepare(std::string_view name) {
    if (ready_ && ready_->name() == name) return;
    ready_.reset();
    auto kept = scenes_.find(name);
    if (kept == scenes_.end()) return;
    ready_ = std::make_unique<Scene>(engine_, std::string(name), -1);
    engine_.copyScene(*kept->second, *ready_);
}

Object* JsonSceneSource::prefab(std::string_view name) {
    if (auto cached = prefabs_.find(name); cached != prefabs_.end()) return &cached->second->root(0);
    if (!isContentName(name)) {
        log::error("prefab name '" + std::string(name) +
                   "' refused: not a plain file name inside the prefabs folder");
        return nullptr;
    }
    const std::string fileName = std::string(name) + ".json";
    fs::path file = prefabFolders_.front() / fileName;
    for (const fs::path& folder : prefabFolders_) {
        std::error_code error;
        if (fs::exists(folder / fileName, error)) {
            file = folder / fileName;
            break;
        }
    }
    // A prefab placing itself, directly or through others, would be copied into itself for ever.
    // Thrown into the loading of the outer prefab, which fails the engine with it.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        std::string chain;
        for (const std::string& outer : loading_) chain += outer + " > ";
        throwDataError(
            file.string(), "",
            "prefab '" + std::string(name) + "' contains itself (" + chain + std::string(name) + ")");
    }
    loading_.emplace_back(name);
    struct Done {
        std::vector<std::string>& loading;
        ~Done() { loading.pop_back(); }
    } done{loading_};
    try {
        std::optional<std::string> text = readFile(file);
        if (!text) {
            log::error(file.string() + ": cannot read the prefab file");
            return nullptr;
        }
        // The template lives in a scene of its own that never wakes; copies of it do.
        auto templateScene = std::make_unique<Scene>(engine_, std::string(name), -1);
        Object& root = buildPrefabFromJson(engine_, *text, file.string(), *templateScene);
        prefabs_.emplace(std::string(name), std::move(templateScene));
        return &root;
    } catch (const DataError& e) {
        // A broken content file stops the run, as a broken scene does.
        engine_.fail(e.what());
        return nullptr;
    }
}

}  // namespace engine
