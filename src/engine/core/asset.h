#pragma once
// Shared resources (clips, textures, materials, meshes, fonts) that components name in scene files.

#include <algorithm>
#include <functional>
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
    /// Registers an asset that `make` makes when it is first found (a picture decoded from its
    /// file), so what a run never uses costs neither time nor memory. `make` runs once: if it
    /// gives null, the name stays unknown from then on.
    template <class T>
    void addOnFirstUse(std::string name, std::function<std::shared_ptr<T>()> make) {
        makers_[{std::type_index(typeid(T)), std::move(name)}] = [make = std::move(make)] {
            return std::shared_ptr<Asset>(make());
        };
    }
    template <class T>
    std::shared_ptr<T> find(std::string_view name) const {
        return std::static_pointer_cast<T>(find(std::type_index(typeid(T)), name));
    }
    std::shared_ptr<Asset> find(std::type_index type, std::string_view name) const {
        const Key key{type, std::string(name)};
        if (auto it = assets_.find(key); it != assets_.end()) return it->second;
        auto maker = makers_.find(key);
        if (maker == makers_.end()) return nullptr;
        const auto make = std::move(maker->second);
        makers_.erase(maker);
        std::shared_ptr<Asset> asset = make();
        if (asset) assets_[key] = asset;
        return asset;
    }
    /// The names registered for a type, sorted (for error messages and tools).
    std::vector<std::string> names(std::type_index type) const {
        std::vector<std::string> out;
        for (const auto& [key, asset] : assets_)
            if (key.first == type) out.push_back(key.second);
        for (const auto& [key, make] : makers_)
            if (key.first == type) out.push_back(key.second);
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    using Key = std::pair<std::type_index, std::string>;
    // Finding an asset made on first use keeps it: the library looks the same from outside.
    mutable std::map<Key, std::shared_ptr<Asset>> assets_;
    mutable std::map<Key, std::function<std::shared_ptr<Asset>()>> makers_;
};

}  // namespace engine
