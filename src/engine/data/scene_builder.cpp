/*
 * Turns the JSON text of a scene or prefab file into objects, components and field values inside a
 * scene. Building runs in two passes over shared state: the walk down the tree creates objects,
 * records the path of each in byPath_ and queues path references in pending_, then
 * resolveReferences() fills the queued slots. That second pass has to come after the last root is
 * built, since a reference may name an object further down the file. A problem ends the build with
 * a DataError that gives the file, the place and what was expected.
 */
#include "engine/data/scene_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/data/data.h"

namespace engine {

using json::Value;

namespace {

// Deeper trees than this are a broken file, not a level; the limit keeps the recursion bounded.
constexpr int kMaxDepth = 256;
// How many known names an error lists before it trails off.
constexpr std::size_t kNamesListed = 6;

// Keys that pass the unknown-key check. "deferred" is left out on purpose of that check: the
// prefab paths skip it themselves, and on a plain object it is refused as unknown.
constexpr std::array<std::string_view, 10> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "prefab"};

// Eight names come out as the first six followed by ", ...", and an empty list as "none", so a
// message stays short and never ends in nothing.
std::string joinNames(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < kNamesListed; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > kNamesListed) out += ", ...";
    return out;
}

}  // namespace

// Writes the outer places first by recursing through outer_, then adds its own part: "objects",
// index 2 and the key "name" give "objects[2]: name". A place only points at its outer one, so the
// outer one must still exist when this runs.
std::string Where::str() const {
    std::string text = outer_ ? outer_->str() : std::string();
    if (indexed_) return text.append("[").append(std::to_string(index_)).append("]");
    return text.append(joint_).append(part_);
}

// Names the kind of a value, not its content. Arrays also tell their length, because a wrong count
// is one of the errors reported through this text.
std::string describeJson(const Value& value) {
    switch (value.type()) {
        case Value::Type::Null:
            return "null";
        case Value::Type::Boolean:
            return "a boolean";
        case Value::Type::Signed:
        case Value::Type::Unsigned:
            return "an integer";
        case Value::Type::Float:
            return "a fractional number";
        case Value::Type::String:
            return "a string";
        case Value::Type::Array:
            return "an array of " + std::to_string(value.size());
        default:
            return "an object";
    }
}

// Gives "FILE: where: what", or "FILE: what" when the place is empty. It does not return, and
// callers go on to use the value they checked without an else.
void throwDataError(std::string_view file, std::string_view where, std::string_view what) {
    std::string message(file);
    if (!where.empty()) message.append(": ").append(where);
    message.append(": ").append(what);
    throw DataError(message);
}

namespace {
// Inclusive bound for both signs, applied by readFloat(). The message there spells out 1000000, so
// the two have to change together.
constexpr double kMaxMagnitude = 1e6;
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string_view file, Scene& into)
    : engine_(engine), file_(file), into_(into) {}

// The place becomes text only here, so a value that reads well costs no string building for its
// location.
void SceneBuilder::fail(const Where& where, std::string_view what) const {
    throwDataError(file_, where.str(), what);
}

// May be called once per root on the same builder. Paths and pending references add up across the
// calls, which lets one root refer to another.
Object& SceneBuilder::buildRoot(const Value& object, const Where& where) {
    return buildObject(object, nullptr, "", where, 0);
}

// Picks one of two ways to build: a copy of a prefab when the key "prefab" is there, whatever its
// value, or an object of its own. Only the second needs a name, so "prefab" is tested first.
Object& SceneBuilder::buildObject(const Value& object, Object* parent, const std::string& parentPath,
                                  const Where& where, int depth) {
    if (!object.isObject()) fail(where, "expected an object, got " + describeJson(object));
    if (object.find("prefab")) return buildPrefabInstance(object, parent, parentPath, where, depth);
    const Value* name = object.find("name");
    if (!name) fail(where, "missing key 'name'");
    return buildNamed(object, objectName(*name, where), parent, parentPath, {}, depth);
}

// Returns a view of the document's own characters, so it must be used or copied while the document
// exists.
std::string_view SceneBuilder::objectName(const Value& name, const Where& where) const {
    const Where at(where, ": ", "name");
    if (!name.isString()) fail(at, "expected a string, got " + describeJson(name));
    // Paths join names with '/', so a name holding one could never be referenced.
    if (name.string().empty() || name.string().find('/') != std::string_view::npos)
        fail(at, "'" + std::string(name.string()) + "' is not an object name (empty or holding '/')");
    return name.string();
}

// Creates and registers the object before reading its keys, because its components and children
// need it to hang from. `skipped` names the keys the caller has dealt with already.
Object& SceneBuilder::buildNamed(const Value& object, std::string_view name, Object* parent,
                                 const std::string& parentPath, std::span<const std::string_view> skipped,
                                 int depth) {
    // A child "Handle" under "Level/Door" gets "Level/Door/Handle"; a root's path is its bare
    // name. References must spell this same full path.
    std::string path = parent ? parentPath + "/" + std::string(name) : std::string(name);
    Object& made = into_.createObject(std::string(name), parent);
    // Later objects at the same path only count, so a reference through them can be refused.
    ++byPath_.try_emplace(path, PathEntry{&made, 0}).first->second.count;
    // A document orders members by key, so the order in the file has no effect: "children" is
    // handled before "components", and both before "position".
    for (const json::Member& member : object.members()) {
        // Has to come before the known-key test, which would refuse "deferred".
        if (std::find(skipped.begin(), skipped.end(), member.key) != skipped.end()) continue;
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), member.key) == kObjectKeys.end())
            fail(Where(path), "unknown key '" + std::string(member.key) + "'");
        applyObjectKey(made, path, member.key, member.value, depth);
    }
    return made;
}

// Copies the prefab first and then lays the file's keys over the copy. "components" and "children"
// add to what the copy brought along, while keys such as "position" replace its values.
Object& SceneBuilder::buildPrefabInstance(const Value& object, Object* parent, const std::string& parentPath,
                                          const Where& where, int depth) {
    // Safe to dereference: buildObject() comes here only after finding this key.
    const Value& prefabName = *object.find("prefab");
    if (!prefabName.isString())
        fail(Where(where, ": ", "prefab"), "expected a string, got " + describeJson(prefabName));
    // "deferred": false falls through to an ordinary copy, and a value that is not a boolean is an
    // error.
    if (const Value* deferred = object.find("deferred");
        deferred && readBool(*deferred, Where(where, ": ", "deferred")))
        return buildDeferredInstance(object, parent, parentPath, where, depth);
    // An engine without a scene source gives the same error as a prefab name the source does not
    // know.
    SceneSource* source = engine_.sceneSource();
    Object* original = source ? source->prefab(prefabName.string()) : nullptr;
    if (!original)
        fail(Where(where, ": ", "prefab"), "no prefab named '" + std::string(prefabName.string()) + "'");
    Object& made = parent ? engine_.instantiate(*original, parent) : engine_.instantiate(*original, into_);
    // Without a name in the file the copy keeps the one it has. Renaming comes before the path is
    // made, since the path is built from made.name().
    if (const Value* name = object.find("name")) {
        if (!name->isString() || name->string().empty() || name->string().find('/') != std::string_view::npos)
            fail(Where(where, ": ", "name"), "expected an object name, got " + describeJson(*name));
        made.setName(std::string(name->string()));
    }
    // The copy's own references were remapped by the copy; the file's references may point into it.
    std::string path = parent ? parentPath + "/" + made.name() : made.name();
    // Must run before the file's keys are applied. Children from the file register themselves in
    // buildObject(); walking the subtree afterwards would count them twice and make references to
    // them ambiguous.
    registerSubtree(made, path);
    for (const json::Member& member : object.members()) {
        // These three are used up above, and "deferred" would otherwise be refused as unknown.
        if (member.key == "prefab" || member.key == "name" || member.key == "deferred") continue;
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), member.key) == kObjectKeys.end())
            fail(Where(path), "unknown key '" + std::string(member.key) + "'");
        applyObjectKey(made, path, member.key, member.value, depth);
    }
    return made;
}

Object& SceneBuilder::buildDeferredInstance(const Value& object, Object* parent,
                                            const std::string& parentPath, const Where& where, int depth) {
    // The prefab is read only when the stand-in is first switched on; until then it is an empty
    // object with the file's name (by default the prefab's), flags and pose, so nothing in the
    // file can point into it.
    const std::string prefab(object.find("prefab")->string());
    if (!isContentName(prefab)) fail(Where(where, ": ", "prefab"), "'" + prefab + "' is not a prefab name");
    // Refused here because buildNamed() knows both keys and would build them.
    for (const json::Member& member : object.members())
        if (member.key == "components" || member.key == "children")
            fail(Where(where, ": ", member.key),
                 "a deferred prefab copy takes no " + std::string(member.key) + " of its own");
    // The default name is a view of the local string `prefab`, which outlives the buildNamed()
    // call that uses it.
    const Value* given = object.find("name");
    const std::string_view name = given ? objectName(*given, where) : std::string_view(prefab);
    // Passed as already handled, so that buildNamed() does not report "deferred" as an unknown
    // key.
    static constexpr std::array<std::string_view, 2> kOwnKeys = {"prefab", "deferred"};
    Object& made = buildNamed(object, name, parent, parentPath, kOwnKeys, depth);
    made.setDeferredPrefab(prefab);
    return made;
}

// Registers a copied object and all below it, parents first. The first object at a path keeps the
// entry and later ones raise its count: two children "Wheel" under "Car" leave "Car/Wheel"
// pointing at the first with a count of 2.
void SceneBuilder::registerSubtree(Object& object, const std::string& path) {
    ++byPath_.try_emplace(path, PathEntry{&object, 0}).first->second.count;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        registerSubtree(object.child(i), path + "/" + object.child(i).name());
}

// Callers have checked the key against kObjectKeys. "name" and "prefab" match no branch and do
// nothing here, as the callers have used them by then.
void SceneBuilder::applyObjectKey(Object& object, const std::string& path, std::string_view key,
                                  const Value& value, int depth) {
    const Where objectWhere(path);
    const Where where(objectWhere, ": ", key);
    if (key == "tag") {
        if (!value.isString()) fail(where, "expected a string, got " + describeJson(value));
        object.setTag(std::string(value.string()));
    } else if (key == "layer") {
        int layer = readInt(value, where);
        if (layer < 0 || layer > 31) fail(where, "layer " + std::to_string(layer) + " is outside 0 to 31");
        object.setLayer(layer);
    } else if (key == "active") {
        object.setActive(readBool(value, where));
    } else if (key == "position") {
        object.transform().setLocalPosition(readVec3(value, where));
    } else if (key == "rotation") {
        object.transform().setLocalEulerAngles(readVec3(value, where));
    } else if (key == "scale") {
        object.transform().setLocalScale(readVec3(value, where));
    } else if (key == "components") {
        if (!value.isArray()) fail(where, "expected an array, got " + describeJson(value));
        // Components are attached in array order. An error in the second one is placed at
        // "Level/Door: components[1]".
        for (std::size_t i = 0; i < value.size(); ++i)
            buildComponent(value.elements()[i], object, path, Where(where, i));
    } else if (key == "children") {
        if (!value.isArray()) fail(where, "expected an array, got " + describeJson(value));
        // Roots are at depth 0, so objects may sit at depths 0 to 255. One at 255 may still have
        // an empty "children". Levels inside a copied prefab are not counted.
        if (value.size() != 0 && depth + 1 >= kMaxDepth)
            fail(where, "objects nested deeper than " + std::to_string(kMaxDepth));
        for (std::size_t i = 0; i < value.size(); ++i)
            buildObject(value.elements()[i], &object, path, Where(where, i), depth + 1);
    }
}

// Creates the component, fills it and only then attaches it to the object. Fields the file leaves
// out keep what create() gave them.
void SceneBuilder::buildComponent(const Value& component, Object& object, const std::string& path,
                                  const Where& where) {
    if (!component.isObject()) fail(where, "expected an object, got " + describeJson(component));
    const Value* typeKey = component.find("type");
    if (!typeKey) fail(where, "missing key 'type'");
    if (!typeKey->isString())
        fail(Where(where, ".", "type"), "expected a string, got " + describeJson(*typeKey));
    const std::string_view typeName = typeKey->string();
    const ComponentType* type = engine_.registry().find(typeName);
    if (!type) fail(where, "unknown component type '" + std::string(typeName) + "'");

    // Owned here until attached, so a bad field destroys it on the way out. Moving the pointer
    // does not move the component, which keeps slots queued in pending_ valid.
    std::unique_ptr<Component> made = type->create();
    const Where objectWhere(path);
    // From here on errors name the component's type instead of its index, in the form "Level/Door:
    // TYPE.field".
    const Where typeWhere(objectWhere, ": ", type->name);
    for (const json::Member& member : component.members()) {
        if (member.key == "type") continue;
        const Where fieldWhere(typeWhere, ".", member.key);
        // Handled before the field lookup, so a type's own field called "enabled" could not be set
        // from a file.
        if (member.key == "enabled") {
            made->setEnabled(readBool(member.value, fieldWhere));
            continue;
        }
        const FieldInfo* field = type->field(member.key);
        if (!field) {
            std::vector<std::string> known;
            for (const FieldInfo& f : type->fields) known.push_back(f.name);
            fail(fieldWhere, "unknown field (" + type->name + " has " + joinNames(known) + ")");
        }
        readValue(*field, field->kind, member.value, field->address(*made), fieldWhere);
    }
    // The scene is not live, so attaching wakes nothing: fields and references are all set first.
    object.attach(std::move(made));
}

// Writes through an untyped slot, which must point at the C++ type that `kind` stands for. `kind`
// is separate from `field` because a list entry is read with its list's field but the kind in
// field.element.
void SceneBuilder::readValue(const FieldInfo& field, FieldKind kind, const Value& value, void* slot,
                             const Where& where) {
    std::array<float, 4> n{};
    switch (kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(slot) = readBool(value, where);
            return;
        case FieldKind::Int:
            *static_cast<int*>(slot) = readInt(value, where);
            return;
        case FieldKind::Float:
            *static_cast<float*>(slot) = readFloat(value, where);
            return;
        case FieldKind::String:
            if (!value.isString()) fail(where, "expected a string, got " + describeJson(value));
            *static_cast<std::string*>(slot) = value.string();
            return;
        case FieldKind::Vec2:
            readNumbers(value, 2, 2, n, where);
            *static_cast<Vec2*>(slot) = {n[0], n[1]};
            return;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(slot) = readVec3(value, where);
            return;
        case FieldKind::Color: {
            // The count tells whether alpha was given: [1, 0.5, 0] is opaque, with alpha 1.
            bool hasAlpha = readNumbers(value, 3, 4, n, where) == 4;
            *static_cast<Color*>(slot) = {n[0], n[1], n[2], hasAlpha ? n[3] : 1.0f};
            return;
        }
        case FieldKind::Enum: {
            if (!value.isString()) fail(where, "expected a name, got " + describeJson(value));
            const auto& names = field.enumNames;
            // The position in enumNames is the value stored, the third name giving 2, so the names
            // must follow the enumerators from 0 without gaps.
            auto it = std::find(names.begin(), names.end(), value.string());
            if (it == names.end())
                fail(where,
                     "unknown value '" + std::string(value.string()) + "' (one of " + joinNames(names) + ")");
            // The member is an int-sized enum: copy the bytes rather than write it through an int.
            int index = static_cast<int>(it - names.begin());
            std::memcpy(slot, &index, sizeof index);
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            readReference(field, kind, value, slot, where);
            return;
        case FieldKind::Asset:
            readAsset(field, value, slot, where);
            return;
        case FieldKind::List:
            readList(field, value, slot, where);
            return;
        case FieldKind::Record:
            readRecord(field, value, slot, where);
            return;
    }
}

// An explicit null is written at once. A path is only queued, since its target may not have been
// built yet.
void SceneBuilder::readReference(const FieldInfo& field, FieldKind kind, const Value& value, void* slot,
                                 const Where& where) {
    if (value.isNull()) {
        field.writeRef(slot, nullptr);
        return;
    }
    if (!value.isString()) fail(where, "expected a path or null, got " + describeJson(value));
    // The place is turned into text now because the chain of places is on the stack and gone by
    // the second pass. The field and slot are kept as pointers, so both must stay put until then.
    pending_.push_back({&field, kind, slot, std::string(value.string()), where.str()});
}

// Looked up at once, unlike object references: assets come from the engine, not from this file, so
// they have to be known to it before the file is read.
void SceneBuilder::readAsset(const FieldInfo& field, const Value& value, void* slot, const Where& where) {
    if (value.isNull()) {
        field.writeAsset(slot, nullptr);
        return;
    }
    if (!value.isString()) fail(where, "expected an asset name or null, got " + describeJson(value));
    const std::string_view name = value.string();
    std::shared_ptr<Asset> asset = engine_.assets().find(field.target, name);
    if (!asset)
        fail(where, "unknown " + className(field.target) + " asset '" + std::string(name) +
                        "' (known: " + joinNames(engine_.assets().names(field.target)) + ")");
    field.writeAsset(slot, std::move(asset));
}

// An empty array gives an empty list. Target class and enum names for the entries come from the
// list's own field.
void SceneBuilder::readList(const FieldInfo& field, const Value& value, void* slot, const Where& where) {
    if (!value.isArray()) fail(where, "expected an array, got " + describeJson(value));
    // Sized once before filling, so entry slots held by pending references stay put.
    field.listResize(slot, value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        readValue(field, field.element, value.elements()[i], field.listAt(slot, i), Where(where, i));
}

// Unlike list entries, each record member has a FieldInfo of its own, and inRecord() finds its
// slot relative to the record's. Records and lists can nest through readValue().
void SceneBuilder::readRecord(const FieldInfo& field, const Value& value, void* slot, const Where& where) {
    if (!value.isObject()) fail(where, "expected an object, got " + describeJson(value));
    // Keys left out keep the record's defaults.
    for (const json::Member& member : value.members()) {
        const Where entryWhere(where, ".", member.key);
        auto it = std::find_if(field.recordFields.begin(), field.recordFields.end(),
                               [&member](const FieldInfo& f) { return f.name == member.key; });
        if (it == field.recordFields.end()) {
            std::vector<std::string> known;
            for (const FieldInfo& f : field.recordFields) known.push_back(f.name);
            fail(entryWhere, "unknown field (the record has " + joinNames(known) + ")");
        }
        readValue(*it, it->kind, member.value, it->inRecord(slot), entryWhere);
    }
}

// Runs once all objects are registered and their components attached. For a component reference
// the first component of the target that writeRef accepts wins, so one that follows it in the list
// is not considered.
void SceneBuilder::resolveReferences() {
    for (const PendingRef& ref : pending_) {
        Object& target = resolvePath(ref);
        if (ref.kind == FieldKind::ObjectRef) {
            ref.field->writeRef(ref.slot, &target);
            continue;
        }
        // writeRef refuses (and stores null for) a component of another class: try each in order.
        bool found = std::any_of(target.components().begin(), target.components().end(),
                                 [&](const auto& c) { return ref.field->writeRef(ref.slot, c.get()); });
        if (!found)
            throwDataError(file_, ref.where, "'" + ref.path + "' has no " + className(ref.field->target));
    }
    // Emptied so that a further call would not write the same slots again.
    pending_.clear();
}

// Paths start at a root of the file, not at the object holding the reference. The target must
// exist, and each step on the way to it must be unique.
Object& SceneBuilder::resolvePath(const PendingRef& ref) const {
    auto it = byPath_.find(ref.path);
    if (it == byPath_.end()) {
        // Name the deepest part that does exist, to point at the broken step.
        for (auto slash = ref.path.rfind('/'); slash != std::string::npos && slash > 0;
             slash = ref.path.rfind('/', slash - 1)) {
            // For "A/B/C" with only "A" known, this tries "A/B" and then "A", and reports that 'A'
            // has no child 'B'. When the missing part is the last one, find() gives npos and
            // substr() stops at the end of the text.
            std::string head = ref.path.substr(0, slash);
            if (byPath_.count(head))
                throwDataError(file_, ref.where,
                               "no object '" + ref.path + "' ('" + head + "' has no child '" +
                                   ref.path.substr(slash + 1, ref.path.find('/', slash + 1) - slash - 1) +
                                   "')");
        }
        // Reached when no leading part is known either, or when the path is a single name.
        throwDataError(file_, ref.where, "no object '" + ref.path + "' in this file");
    }
    // Shortest prefix first, so the message names the first step that could mean two objects.
    for (std::size_t end = ref.path.find('/');; end = ref.path.find('/', end + 1)) {
        std::string head = ref.path.substr(0, end);
        // Prefixes count too: with two objects "Car" of which one has a "Door", "Car/Door" is
        // there once but still unclear. at() relies on parents being registered along with their
        // children.
        if (int count = byPath_.at(head).count; count > 1)
            throwDataError(file_, ref.where,
                           "path '" + ref.path + "' is ambiguous: " + std::to_string(count) +
                               " objects are at '" + head + "'");
        // The last round has checked the whole path. Going on would compute npos + 1, which wraps
        // to 0, and the search would start over.
        if (end == std::string::npos) break;
    }
    return *it->second.object;
}

bool SceneBuilder::readBool(const Value& value, const Where& where) const {
    if (!value.isBoolean()) fail(where, "expected true or false, got " + describeJson(value));
    return value.boolean();
}

// A number written as 2.0 is fractional to the document and is refused, even though its value is
// whole.
int SceneBuilder::readInt(const Value& value, const Where& where) const {
    if (!value.isInteger()) fail(where, "expected an integer, got " + describeJson(value));
    // Unsigned values are compared as unsigned. Through signedInteger() 18446744073709551615 would
    // wrap to -1 and pass as an int.
    bool fits = value.type() == Value::Type::Unsigned
                    ? value.unsignedInteger() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                    : value.signedInteger() >= std::numeric_limits<int>::min() &&
                          value.signedInteger() <= std::numeric_limits<int>::max();
    if (!fits) fail(where, "integer " + value.numberText() + " is out of range");
    return static_cast<int>(value.signedInteger());
}

// Takes whole and fractional numbers alike, so 3 and 3.0 read the same. The negated comparison
// would turn away a NaN too.
float SceneBuilder::readFloat(const Value& value, const Where& where) const {
    if (!value.isNumber()) fail(where, "expected a number, got " + describeJson(value));
    double number = value.number();
    // Far past anything a scene holds (the largest is in the thousands), and small enough that
    // the physics' sums of masses, radii, points and scales stay finite.
    if (!(std::abs(number) <= kMaxMagnitude))
        fail(where, "number " + value.numberText() + " is out of range (at most 1000000 either way)");
    // Within the limit the cast cannot overflow a float; it only rounds to the nearest one.
    return static_cast<float>(number);
}

// Returns how many numbers were read and leaves the rest of `out` as it was, so callers zero it
// first. maxCount must not exceed the four places in `out`.
std::size_t SceneBuilder::readNumbers(const Value& value, std::size_t minCount, std::size_t maxCount,
                                      std::array<float, 4>& out, const Where& where) const {
    if (!value.isArray() || value.size() < minCount || value.size() > maxCount) {
        std::string count = std::to_string(minCount);
        if (maxCount != minCount) count += " or " + std::to_string(maxCount);
        fail(where, "expected an array of " + count + " numbers, got " + describeJson(value));
    }
    for (std::size_t i = 0; i < value.size(); ++i) out[i] = readFloat(value.elements()[i], Where(where, i));
    return value.size();
}

Vec3 SceneBuilder::readVec3(const Value& value, const Where& where) const {
    std::array<float, 4> n{};
    readNumbers(value, 3, 3, n, where);
    return {n[0], n[1], n[2]};
}

// Falls back to the C++ type's own name for a class the component registry does not know.
std::string SceneBuilder::className(std::type_index type) const {
    if (const ComponentType* registered = engine_.registry().find(type)) return registered->name;
    return detail::demangledName(type.name());
}

// --- Whole files --------------------------------------------------------------------------------

const Value& readDataFile(const json::Document& document, std::string_view file, std::string_view key) {
    // The value returned lives in the document, so the caller must keep the document while using
    // it.
    const Value& top = document.root();
    if (!top.isObject()) throwDataError(file, "", "expected an object with key '" + std::string(key) + "'");
    for (const json::Member& member : top.members())
        if (member.key != key)
            throwDataError(
                file, "",
                "unknown key '" + std::string(member.key) + "' (expected '" + std::string(key) + "')");
    // Other keys were refused above, so a missing key here means the top object is empty.
    const Value* value = top.find(key);
    if (!value) throwDataError(file, "", "missing key '" + std::string(key) + "'");
    return *value;
}

// The document stays alive for the whole build because names and values are read as views into it.
// After an error, objects made so far are still in `into`; nothing here takes them out.
void buildFromJson(Engine& engine, std::string_view text, std::string_view fileLabel, Scene& into) {
    const json::Document document(text, fileLabel);
    const Value& objects = readDataFile(document, fileLabel, "objects");
    if (!objects.isArray())
        throwDataError(fileLabel, "objects", "expected an array, got " + describeJson(objects));
    // One builder for all roots, so that a reference can cross from one root to another, including
    // to a later one.
    SceneBuilder builder(engine, fileLabel, into);
    const Where top("objects");
    for (std::size_t i = 0; i < objects.size(); ++i) builder.buildRoot(objects.elements()[i], Where(top, i));
    builder.resolveReferences();
}

// Holds a single object under "object" where a scene has an array under "objects". The root
// returned belongs to `into`, so it outlasts the document and the builder.
Object& buildPrefabFromJson(Engine& engine, std::string_view text, std::string_view fileLabel, Scene& into) {
    const json::Document document(text, fileLabel);
    const Value& object = readDataFile(document, fileLabel, "object");
    SceneBuilder builder(engine, fileLabel, into);
    Object& root = builder.buildRoot(object, Where("object"));
    builder.resolveReferences();
    return root;
}

}  // namespace engine
