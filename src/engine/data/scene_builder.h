#pragma once
// Turns parsed scene and prefab files into objects. Field values are set as they are read;
// references wait until every object of the file exists, so they may point forwards.

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace engine {

/// Throws the DataError "FILE: WHERE: WHAT" (just "FILE: WHAT" when `where` is empty).
[[noreturn]] void throwDataError(std::string_view file, std::string_view where, std::string_view what);

/// Parses a data file of the form {"KEY": value} and returns the value. A syntax error is a DataError
/// with its line and column; a missing or other key is one too.
nlohmann::json readDataFile(std::string_view text, std::string_view file, const std::string& key);
/// "a string", "an array of 3", ...: what a value is, for messages.
std::string describeJson(const nlohmann::json& value);

/// Builds the objects of one file into a scene that is not live. Use once per file: build the
/// roots, then resolve the references.
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string_view file, Scene& into);

    /// Builds one root object and its subtree. `where` names it in messages until its name is read.
    Object& buildRoot(const nlohmann::json& object, const std::string& where);
    /// Sets every reference met while building. Throws DataError for a path that names no object,
    /// passes through objects sharing a name, or names an object without the wanted component.
    void resolveReferences();

private:
    /// A reference field (or list entry) whose target is known only once the file is built.
    struct PendingRef {
        const FieldInfo* field;
        FieldKind kind;  // ObjectRef or ComponentRef
        void* slot;
        std::string path;
        std::string where;
    };
    /// The first object built at a path, and how many share that path.
    struct PathEntry {
        Object* object;
        int count;
    };

    Object& buildObject(const nlohmann::json& object, Object* parent, const std::string& parentPath,
                        const std::string& where, int depth);
    /// An object given as {"prefab": NAME, ...}: a copy of the prefab, then the other keys on top.
    Object& buildPrefabInstance(const nlohmann::json& object, Object* parent, const std::string& parentPath,
                                const std::string& where, int depth);
    /// {"prefab": NAME, "deferred": true, ...}: a stand-in filled from the prefab when first active.
    Object& buildDeferredInstance(const nlohmann::json& object, Object* parent, const std::string& parentPath,
                                  const std::string& where, int depth);
    void registerSubtree(Object& object, const std::string& path);
    void applyObjectKey(Object& object, const std::string& path, const std::string& key,
                        const nlohmann::json& value, int depth);
    void buildComponent(const nlohmann::json& component, Object& object, const std::string& path,
                        const std::string& where);
    void readValue(const FieldInfo& field, FieldKind kind, const nlohmann::json& value, void* slot,
                   const std::string& where);
    void readReference(const FieldInfo& field, FieldKind kind, const nlohmann::json& value, void* slot,
                       const std::string& where);
    void readAsset(const FieldInfo& field, const nlohmann::json& value, void* slot, const std::string& where);
    void readList(const FieldInfo& field, const nlohmann::json& value, void* slot, const std::string& where);
    void readRecord(const FieldInfo& field, const nlohmann::json& value, void* slot,
                    const std::string& where);
    Object& resolvePath(const PendingRef& ref) const;

    bool readBool(const nlohmann::json& value, const std::string& where) const;
    int readInt(const nlohmann::json& value, const std::string& where) const;
    float readFloat(const nlohmann::json& value, const std::string& where) const;
    /// Reads an array of `minCount` to `maxCount` numbers into the front of the result.
    std::size_t readNumbers(const nlohmann::json& value, std::size_t minCount, std::size_t maxCount,
                            std::array<float, 4>& out, const std::string& where) const;
    Vec3 readVec3(const nlohmann::json& value, const std::string& where) const;
    [[noreturn]] void fail(std::string_view where, std::string_view what) const;
    /// The registered name of a component class, or its C++ name.
    std::string className(std::type_index type) const;

    Engine& engine_;
    std::string file_;
    Scene& into_;
    std::unordered_map<std::string, PathEntry> byPath_;
    std::vector<PendingRef> pending_;
};

}  // namespace engine
