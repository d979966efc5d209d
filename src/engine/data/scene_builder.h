#pragma once
// Turns parsed scene and prefab files into objects. Field values are set as they are read;
// references wait until every object of the file exists, so they may point forwards.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/json_text.h"

namespace engine {

/// Throws the DataError "FILE: WHERE: WHAT" (just "FILE: WHAT" when `where` is empty).
[[noreturn]] void throwDataError(std::string_view file, std::string_view where, std::string_view what);

/// The value of a data file of the form {"KEY": value}, read from `document`. A missing or other
/// key is a DataError.
const json::Value& readDataFile(const json::Document& document, std::string_view file, std::string_view key);
/// "a string", "an array of 3", ...: what a value is, for messages.
std::string describeJson(const json::Value& value);

/// Where in a file a value is, for messages: "objects[2]: name", "Level/Start: Probe.speed[1]".
/// Made into text only when a message needs it, since almost every value read is sound. It
/// points at the text and the places it extends, which must outlive it.
class Where {
public:
    explicit Where(std::string_view whole) : part_(whole) {}
    /// `outer`, then `joint`, then `part`: Where(path, ": ", "scale").
    Where(const Where& outer, std::string_view joint, std::string_view part)
        : outer_(&outer), joint_(joint), part_(part) {}
    /// `outer[index]`.
    Where(const Where& outer, std::size_t index) : outer_(&outer), index_(index), indexed_(true) {}

    std::string str() const;

private:
    const Where* outer_ = nullptr;
    std::string_view joint_, part_;
    std::size_t index_ = 0;
    bool indexed_ = false;
};

/// Builds the objects of one file into a scene that is not live. Use once per file: build the
/// roots, then resolve the references.
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string_view file, Scene& into);

    /// Builds one root object and its subtree. `where` names it in messages until its name is read.
    Object& buildRoot(const json::Value& object, const Where& where);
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

    Object& buildObject(const json::Value& object, Object* parent, const std::string& parentPath,
                        const Where& where, int depth);
    /// An object given as {"prefab": NAME, ...}: a copy of the prefab, then the other keys on top.
    Object& buildPrefabInstance(const json::Value& object, Object* parent, const std::string& parentPath,
                                const Where& where, int depth);
    /// {"prefab": NAME, "deferred": true, ...}: a stand-in filled from the prefab when first active.
    Object& buildDeferredInstance(const json::Value& object, Object* parent, const std::string& parentPath,
                                  const Where& where, int depth);
    /// A new object named `name` with the keys of `object` other than `skipped` applied.
    Object& buildNamed(const json::Value& object, std::string_view name, Object* parent,
                       const std::string& parentPath, std::span<const std::string_view> skipped, int depth);
    /// An object's "name" value, refused unless a name a path can hold.
    std::string_view objectName(const json::Value& name, const Where& where) const;
    void registerSubtree(Object& object, const std::string& path);
    void applyObjectKey(Object& object, const std::string& path, std::string_view key,
                        const json::Value& value, int depth);
    void buildComponent(const json::Value& component, Object& object, const std::string& path,
                        const Where& where);
    void readValue(const FieldInfo& field, FieldKind kind, const json::Value& value, void* slot,
                   const Where& where);
    void readReference(const FieldInfo& field, FieldKind kind, const json::Value& value, void* slot,
                       const Where& where);
    void readAsset(const FieldInfo& field, const json::Value& value, void* slot, const Where& where);
    void readList(const FieldInfo& field, const json::Value& value, void* slot, const Where& where);
    void readRecord(const FieldInfo& field, const json::Value& value, void* slot, const Where& where);
    Object& resolvePath(const PendingRef& ref) const;

    bool readBool(const json::Value& value, const Where& where) const;
    int readInt(const json::Value& value, const Where& where) const;
    float readFloat(const json::Value& value, const Where& where) const;
    /// Reads an array of `minCount` to `maxCount` numbers into the front of the result.
    std::size_t readNumbers(const json::Value& value, std::size_t minCount, std::size_t maxCount,
                            std::array<float, 4>& out, const Where& where) const;
    Vec3 readVec3(const json::Value& value, const Where& where) const;
    [[noreturn]] void fail(const Where& where, std::string_view what) const;
    /// The registered name of a component class, or its C++ name.
    std::string className(std::type_index type) const;

    Engine& engine_;
    std::string file_;
    Scene& into_;
    std::unordered_map<std::string, PathEntry> byPath_;
    std::vector<PendingRef> pending_;
};

}  // namespace engine
