#pragma once
// Shared resources (clips, textures, materials, meshes, fonts) that components name in scene files.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// Base of every named resource.
class Asset {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

/// Resources by type and name. Subsystems register what they make; scene files look them up.
class AssetLibrary {
public:
    template <class T>
    void add(std::shared_ptr<T> asset) {
        std::string name = asset->name();
        assets_[{std::type_index(typeid(T)), std::move(name)}] = std::move(asset);
    }
    template <class T>
    std::shared_ptr<T> find(std::string_view name) const {
        return std::static_pointer_cast<T>(find(std::type_index(typeid(T)), name));
    }
    std::shared_ptr<Asset> find(std::type_index type, std::string_view name) const {
        auto it = assets_.find({type, std::string(name)});
        return it == assets_.end() ? nullptr : it->second;
    }
    /// The names registered for a type, sorted (for error messages and tools).
    std::vector<std::string> names(std::type_index type) const {
        std::vector<std::string> out;
        for (const auto& [key, asset] : assets_)
            if (key.first == type) out.push_back(key.second);
        return out;
    }

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets_;
};

}  // namespace engine
