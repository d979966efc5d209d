/*
 * Parses the JSON text of one scene or prefab file and builds its objects in a Scene, in two
 * passes. The first walks the tree from the roots down: it creates each object, records it under
 * its path, applies its keys and fills component fields from their registered descriptions.
 * References met on the way are only queued, since their targets may stand later in the file. The
 * second pass looks the queued paths up and writes the pointers, so it has to run after the last
 * root is built. The path table and the queue belong to one SceneBuilder, which therefore serves a
 * single file. A problem leaves through an exception that carries the file label and the place.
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

using nlohmann::json;

namespace {

// Deeper trees than this are a broken file, not a level; the limit keeps the recursion bounded.
constexpr int kMaxDepth = 256;
// How many known names an error lists before it trails off.
constexpr std::size_t kNamesListed = 6;

// A new key needs an entry here and a branch in applyObjectKey: with the entry alone it is
// accepted and has no effect. "deferred" is left out on purpose of the lookup: it is taken off
// before the check when "prefab" is present, so on a plain object it is refused as unknown.
constexpr std::array<std::string_view, 10> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "prefab"};

// Eight names give the first six followed by ", ...", while exactly six are listed without the
// dots.
std::string joinNames(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < kNamesListed; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > kNamesListed) out += ", ...";
    return out;
}

// Extends a place by an array position: "objects" and 2 give "objects[2]".
std::string indexed(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

}  // namespace

// Names the kind of a value and not its content, so a message stays short however large the value
// is. Only an array adds a detail, its length, which is what a wrong vector needs: "an array of
// 2".
std::string describeJson(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a fractional number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array of " + std::to_string(value.size());
        default:
            return "an object";
    }
}

// Leaves out an empty `where` together with its colon, giving "FILE: what". It never returns, and
// callers depend on that: they go on to use the value they have just checked.
void throwDataError(std::string_view file, std::string_view where, std::string_view what) {
    std::string message(file);
    if (!where.empty()) message.append(": ").append(where);
    message.append(": ").append(what);
    throw DataError(message);
}

namespace {
// Inclusive limit used by readFloat. The message there spells the number out, so the two have to
// change together.
constexpr double kMaxMagnitude = 1e6;

json parseDataFile(std::string_view text, std::string_view file) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // A syntax error or a number too large for a double. nlohmann prefixes its own error id;
        // the rest already says "parse error at line L, column C" or "number overflow parsing '1e400'".
        std::string_view what = e.what();
        // The text begins like "[json.exception.parse_error.101] parse error ...", so the cut
        // falls two characters past the bracket. `what` points into the caught exception;
        // throwDataError copies it into its own string before that exception is gone.
        auto bracket = what.find("] ");
        throwDataError(file, "", bracket == std::string_view::npos ? what : what.substr(bracket + 2));
    }
}
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string_view file, Scene& into)
    : engine_(engine), file_(file), into_(into) {}

void SceneBuilder::fail(std::string_view where, std::string_view what) const {
    throwDataError(file_, where, what);
}

// A root has no parent path, so its path is its bare name, and it starts the depth count at 0.
Object& SceneBuilder::buildRoot(const json& object, const std::string& where) {
    return buildObject(object, nullptr, "", where, 0);
}

// Two kinds of place go into messages: `where` is the position in the file, such as "objects[0]",
// used until the name is known to be good; from then on the object's path is used, which is easier
// to find.
Object& SceneBuilder::buildObject(const json& object, Object* parent, const std::string& parentPath,
                                  const std::string& where, int depth) {
    if (!object.is_object()) fail(where, "expected an object, got " + describeJson(object));
    if (object.contains("prefab")) return buildPrefabInstance(object, parent, parentPath, where, depth);
    auto name = object.find("name");
    if (name == object.end()) fail(where, "missing key 'name'");
    if (!name->is_string()) fail(where + ": name", "expected a string, got " + describeJson(*name));
    const std::string& text = name->get_ref<const std::string&>();
    // Paths join names with '/', so a name holding one could never be referenced.
    if (text.empty() || text.find('/') != std::string::npos)
        fail(where + ": name", "'" + text + "' is not an object name (empty or holding '/')");
    // A child "Start" under "Level" gets "Level/Start". This is the string a reference in the file
    // must match exactly.
    std::string path = parent ? parentPath + "/" + text : text;

    // The object exists and is registered before its keys are read, because its children need it
    // as their parent and extend its path.
    Object& made = into_.createObject(text, parent);
    // Later objects at the same path only count, so a reference through them can be refused.
    ++byPath_.try_emplace(path, PathEntry{&made, 0}).first->second.count;
    // nlohmann::json keeps keys sorted, so they are applied in alphabetical order and not in file
    // order: "children" are built before "components", for example. No branch may count on an
    // earlier key of the file having been applied.
    for (const auto& [key, value] : object.items()) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
            fail(path, "unknown key '" + key + "'");
        // "name" also gets here and matches no branch, as createObject has already been given it.
        applyObjectKey(made, path, key, value, depth);
    }
    return made;
}

Object& SceneBuilder::buildPrefabInstance(const json& object, Object* parent, const std::string& parentPath,
                                          const std::string& where, int depth) {
    // Reading a missing key from a const json is undefined; buildObject comes here only after it
    // has seen "prefab".
    const json& prefabName = object["prefab"];
    if (!prefabName.is_string())
        fail(where + ": prefab", "expected a string, got " + describeJson(prefabName));
    // "deferred": false falls through and copies the prefab at once, just as if the key were
    // absent.
    if (auto deferred = object.find("deferred");
        deferred != object.end() && readBool(*deferred, where + ": deferred"))
        return buildDeferredInstance(object, parent, parentPath, where, depth);
    // With JsonSceneSource this call may read another file with a SceneBuilder of its own, so the
    // paths and queued references of the two files do not mix. Having no source at all ends in the
    // same error as a null result.
    SceneSource* source = engine_.sceneSource();
    Object* original = source ? source->prefab(prefabName.get<std::string>()) : nullptr;
    if (!original) fail(where + ": prefab", "no prefab named '" + prefabName.get<std::string>() + "'");
    // Without a parent the target scene has to be passed, so that the copy becomes a root of the
    // scene being built.
    Object& made = parent ? engine_.instantiate(*original, parent) : engine_.instantiate(*original, into_);
    // The new name must be set before the path is formed below: a copy of "Lamp" named "Left"
    // under "Level" is registered as "Level/Left", and its own children below that.
    if (auto name = object.find("name"); name != object.end()) {
        if (!name->is_string() || name->get_ref<const std::string&>().empty() ||
            name->get_ref<const std::string&>().find('/') != std::string::npos)
            fail(where + ": name", "expected an object name, got " + describeJson(*name));
        made.setName(name->get<std::string>());
    }
    // The copy's own references were remapped by the copy; the file's references may point into it.
    std::string path = parent ? parentPath + "/" + made.name() : made.name();
    // Has to come before the file's keys are applied. Children added by those keys register
    // themselves in buildObject; walking the subtree afterwards would count them a second time and
    // make references to them ambiguous.
    registerSubtree(made, path);
    for (const auto& [key, value] : object.items()) {
        if (key == "prefab" || key == "name" || key == "deferred") continue;
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
            fail(path, "unknown key '" + key + "'");
        // Adds to the copy: entries under "components" and "children" create new ones and do not
        // edit those that came with the prefab.
        applyObjectKey(made, path, key, value, depth);
    }
    return made;
}

Object& SceneBuilder::buildDeferredInstance(const json& object, Object* parent, const std::string& parentPath,
                                            const std::string& where, int depth) {
    // The prefab is read only when the stand-in is first switched on; until then it is an empty
    // object with the file's name, flags and pose, so nothing in the file can point into it.
    const std::string prefab = object["prefab"].get<std::string>();
    // The prefab is not looked for here, only the form of its name is checked. A well-formed name
    // with no file behind it passes this point.
    if (!isContentName(prefab)) fail(where + ": prefab", "'" + prefab + "' is not a prefab name");
    // Works on a trimmed copy of the JSON. Without the "prefab" key buildObject treats it as a
    // plain object; with it, the call would come straight back here without end.
    json standIn = json::object();
    for (const auto& [key, value] : object.items()) {
        if (key == "prefab" || key == "deferred") continue;
        if (key == "components" || key == "children")
            fail(where + ": " + key, "a deferred prefab copy takes no " + key + " of its own");
        standIn[key] = value;
    }
    // A prefab name that passed isContentName is not empty and holds no '/', so it also meets the
    // rules for an object name.
    if (!standIn.contains("name")) standIn["name"] = prefab;
    Object& made = buildObject(standIn, parent, parentPath, where, depth);
    made.setDeferredPrefab(prefab);
    return made;
}

// Records a whole copied tree, parents before children, under the same rule as buildObject: the
// first object at a path is kept and later ones raise its count. Two children named "Lamp" leave
// one entry with count 2.
void SceneBuilder::registerSubtree(Object& object, const std::string& path) {
    ++byPath_.try_emplace(path, PathEntry{&object, 0}).first->second.count;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        registerSubtree(object.child(i), path + "/" + object.child(i).name());
}

// Shared by plain objects and prefab copies. Keys without a branch are silently passed over, so
// callers check against kObjectKeys first.
void SceneBuilder::applyObjectKey(Object& object, const std::string& path, const std::string& key,
                                  const json& value, int depth) {
    const std::string where = path + ": " + key;
    if (key == "tag") {
        if (!value.is_string()) fail(where, "expected a string, got " + describeJson(value));
        object.setTag(value.get<std::string>());
    } else if (key == "layer") {
        // Both ends are allowed: 0 and 31 pass, -1 and 32 fail.
        int layer = readInt(value, where);
        if (layer < 0 || layer > 31) fail(where, "layer " + std::to_string(layer) + " is outside 0 to 31");
        object.setLayer(layer);
    } else if (key == "active") {
        object.setActive(readBool(value, where));
    } else if (key == "position") {
        object.transform().setLocalPosition(readVec3(value, where));
    } else if (key == "rotation") {
        // The file gives Euler angles in degrees, local to the parent like the position and scale;
        // the transform keeps them as a quaternion.
        object.transform().setLocalEulerAngles(readVec3(value, where));
    } else if (key == "scale") {
        object.transform().setLocalScale(readVec3(value, where));
    } else if (key == "components") {
        if (!value.is_array()) fail(where, "expected an array, got " + describeJson(value));
        for (std::size_t i = 0; i < value.size(); ++i)
            buildComponent(value[i], object, path, indexed(where, i));
    } else if (key == "children") {
        if (!value.is_array()) fail(where, "expected an array, got " + describeJson(value));
        // Checked before going down. Roots are at depth 0, so with a limit of 256 the deepest
        // object is at 255; there an empty "children" array is still accepted, but one entry
        // fails.
        if (!value.empty() && depth + 1 >= kMaxDepth)
            fail(where, "objects nested deeper than " + std::to_string(kMaxDepth));
        for (std::size_t i = 0; i < value.size(); ++i)
            buildObject(value[i], &object, path, indexed(where, i), depth + 1);
    }
}

// Fills a new component completely while it is still held by the local pointer, then hands it to
// the object. If a field is bad, the exception destroys the component, and it never gets attached.
void SceneBuilder::buildComponent(const json& component, Object& object, const std::string& path,
                                  const std::string& where) {
    if (!component.is_object()) fail(where, "expected an object, got " + describeJson(component));
    auto typeKey = component.find("type");
    if (typeKey == component.end()) fail(where, "missing key 'type'");
    if (!typeKey->is_string()) fail(where + ".type", "expected a string, got " + describeJson(*typeKey));
    const std::string& typeName = typeKey->get_ref<const std::string&>();
    const ComponentType* type = engine_.registry().find(typeName);
    if (!type) fail(where, "unknown component type '" + typeName + "'");

    // Queued references keep raw addresses inside this component. They survive the attach below
    // because moving the unique_ptr changes the owner and not the component's address.
    std::unique_ptr<Component> made = type->create();
    for (const auto& [key, value] : component.items()) {
        if (key == "type") continue;
        const std::string fieldWhere = path + ": " + type->name + "." + key;
        // Tested before the registered fields, so a component field registered as "enabled" could
        // not be reached from a file.
        if (key == "enabled") {
            made->setEnabled(readBool(value, fieldWhere));
            continue;
        }
        const FieldInfo* field = type->field(key);
        // A misspelt field stops the load instead of leaving a default unnoticed; the list of
        // names is gathered only for that message.
        if (!field) {
            std::vector<std::string> known;
            for (const FieldInfo& f : type->fields) known.push_back(f.name);
            fail(fieldWhere, "unknown field (" + type->name + " has " + joinNames(known) + ")");
        }
        readValue(*field, field->kind, value, field->address(*made), fieldWhere);
    }
    // The scene is not live, so attaching wakes nothing: fields and references are all set first.
    object.attach(std::move(made));
}

// `kind` is passed apart from `field` because a list entry is read with the list's own FieldInfo
// but with its element kind. `slot` must point to a value of exactly that kind, as the casts below
// check nothing.
void SceneBuilder::readValue(const FieldInfo& field, FieldKind kind, const json& value, void* slot,
                             const std::string& where) {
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
            if (!value.is_string()) fail(where, "expected a string, got " + describeJson(value));
            *static_cast<std::string*>(slot) = value.get<std::string>();
            return;
        case FieldKind::Vec2:
            readNumbers(value, 2, 2, n, where);
            *static_cast<Vec2*>(slot) = {n[0], n[1]};
            return;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(slot) = readVec3(value, where);
            return;
        case FieldKind::Color: {
            // Alpha may be left out and is then opaque: [1, 0, 0] becomes {1, 0, 0, 1}.
            bool hasAlpha = readNumbers(value, 3, 4, n, where) == 4;
            *static_cast<Color*>(slot) = {n[0], n[1], n[2], hasAlpha ? n[3] : 1.0f};
            return;
        }
        case FieldKind::Enum: {
            if (!value.is_string()) fail(where, "expected a name, got " + describeJson(value));
            const auto& names = field.enumNames;
            // The stored number is the position of the name in enumNames, so those names must be
            // in the order of enumerators counted from 0. With names "A" and "B", "B" stores 1.
            auto it = std::find(names.begin(), names.end(), value.get_ref<const std::string&>());
            if (it == names.end())
                fail(where,
                     "unknown value '" + value.get<std::string>() + "' (one of " + joinNames(names) + ")");
            // The member is an int-sized enum: copy the bytes rather than write it through an int.
            int index = static_cast<int>(it - names.begin());
            std::memcpy(slot, &index, sizeof index);
            return;
        }
        // Component references are written as the path of an object too, and `kind` travels along
        // so that resolveReferences can tell the two apart.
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

void SceneBuilder::readReference(const FieldInfo& field, FieldKind kind, const json& value, void* slot,
                                 const std::string& where) {
    // Null needs no target and is written at once, which also clears any default the component's
    // constructor set.
    if (value.is_null()) {
        field.writeRef(slot, nullptr);
        return;
    }
    if (!value.is_string()) fail(where, "expected a path or null, got " + describeJson(value));
    // The field description and the slot are kept by address, so both must stay where they are
    // until resolveReferences has run. Until then the slot holds its default.
    pending_.push_back({&field, kind, slot, value.get<std::string>(), where});
}

void SceneBuilder::readAsset(const FieldInfo& field, const json& value, void* slot,
                             const std::string& where) {
    if (value.is_null()) {
        field.writeAsset(slot, nullptr);
        return;
    }
    if (!value.is_string()) fail(where, "expected an asset name or null, got " + describeJson(value));
    const std::string& name = value.get_ref<const std::string&>();
    // Assets are found right away, unlike object references, since they do not come from the file
    // being built. The search uses the field's asset type as well as the name.
    std::shared_ptr<Asset> asset = engine_.assets().find(field.target, name);
    if (!asset)
        fail(where, "unknown " + className(field.target) + " asset '" + name +
                        "' (known: " + joinNames(engine_.assets().names(field.target)) + ")");
    field.writeAsset(slot, std::move(asset));
}

void SceneBuilder::readList(const FieldInfo& field, const json& value, void* slot, const std::string& where) {
    if (!value.is_array()) fail(where, "expected an array, got " + describeJson(value));
    // Sized once before filling, so entry slots held by pending references stay put.
    field.listResize(slot, value.size());
    // An entry is reported with its position, such as "Spawner.points[2]". A list of records finds
    // its entries' fields in the same FieldInfo.
    for (std::size_t i = 0; i < value.size(); ++i)
        readValue(field, field.element, value[i], field.listAt(slot, i), indexed(where, i));
}

// Works like the field loop in buildComponent, one level down. Since it goes through readValue, a
// record may itself hold lists, references or further records.
void SceneBuilder::readRecord(const FieldInfo& field, const json& value, void* slot,
                              const std::string& where) {
    if (!value.is_object()) fail(where, "expected an object, got " + describeJson(value));
    // Keys left out keep the record's defaults.
    for (const auto& item : value.items()) {
        const std::string& key = item.key();
        const json& entry = item.value();
        auto it = std::find_if(field.recordFields.begin(), field.recordFields.end(),
                               [&key](const FieldInfo& f) { return f.name == key; });
        if (it == field.recordFields.end()) {
            std::vector<std::string> known;
            for (const FieldInfo& f : field.recordFields) known.push_back(f.name);
            fail(where + "." + key, "unknown field (the record has " + joinNames(known) + ")");
        }
        // inRecord turns the record's address into that of the member, so the value is written in
        // place and a queued reference points into the record itself.
        readValue(*it, it->kind, entry, it->inRecord(slot), where + "." + key);
    }
}

// Run once, after all roots are built, when every path of the file is registered.
void SceneBuilder::resolveReferences() {
    for (const PendingRef& ref : pending_) {
        Object& target = resolvePath(ref);
        if (ref.kind == FieldKind::ObjectRef) {
            // Any object fits an object reference, so there is no class to check here.
            ref.field->writeRef(ref.slot, &target);
            continue;
        }
        // writeRef refuses (and stores null for) a component of another class: try each in order.
        bool found = std::any_of(target.components().begin(), target.components().end(),
                                 [&](const auto& c) { return ref.field->writeRef(ref.slot, c.get()); });
        // When an object holds several fitting components, the first in its component order is
        // taken; an error is raised only if none fits.
        if (!found) fail(ref.where, "'" + ref.path + "' has no " + className(ref.field->target));
    }
    // The slots are written, so their addresses are dropped and a second call would do nothing.
    pending_.clear();
}

// Finds the object at a path and refuses the path if any step of it could mean two objects.
Object& SceneBuilder::resolvePath(const PendingRef& ref) const {
    auto it = byPath_.find(ref.path);
    if (it == byPath_.end()) {
        // Name the deepest part that does exist, to point at the broken step.
        for (auto slash = ref.path.rfind('/'); slash != std::string::npos && slash > 0;
             slash = ref.path.rfind('/', slash - 1)) {
            // Cuts the path back one step at a time. For "Level/Room/Door" with only "Level"
            // present, "Level/Room" is tried and missed, then "Level" is found and the message
            // names "Room" as the missing child. For the last step find returns npos, and substr
            // simply stops at the end of the string.
            std::string head = ref.path.substr(0, slash);
            if (byPath_.count(head))
                fail(ref.where, "no object '" + ref.path + "' ('" + head + "' has no child '" +
                                    ref.path.substr(slash + 1, ref.path.find('/', slash + 1) - slash - 1) +
                                    "')");
        }
        // Reached when not even the first name exists, as with "Levle/Start".
        fail(ref.where, "no object '" + ref.path + "' in this file");
    }
    // Shortest prefix first, so the message names the first step that could mean two objects.
    for (std::size_t end = ref.path.find('/');; end = ref.path.find('/', end + 1)) {
        // On the last round `end` is npos and the head is the full path. at() finds every head,
        // because a parent is always registered before its children.
        std::string head = ref.path.substr(0, end);
        // A unique full path is not enough: with two roots named "Level" of which one has a
        // "Start", "Level/Start" has count 1 but is refused at "Level".
        if (int count = byPath_.at(head).count; count > 1)
            fail(ref.where, "path '" + ref.path + "' is ambiguous: " + std::to_string(count) +
                                " objects are at '" + head + "'");
        if (end == std::string::npos) break;
    }
    return *it->second.object;
}

bool SceneBuilder::readBool(const json& value, const std::string& where) const {
    // There is no conversion from 0, 1 or "true".
    if (!value.is_boolean()) fail(where, "expected true or false, got " + describeJson(value));
    return value.get<bool>();
}

int SceneBuilder::readInt(const json& value, const std::string& where) const {
    // True for signed and unsigned integers alike, but not for 2.0, which the parser stores as a
    // fraction.
    if (!value.is_number_integer()) fail(where, "expected an integer, got " + describeJson(value));
    // The parser stores non-negative integers as unsigned, and each form is compared in its own
    // type. Read as signed, 18446744073709551615 would turn into -1 and pass.
    bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <=
                                                 static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                           : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                 value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) fail(where, "integer " + value.dump() + " is out of range");
    return static_cast<int>(value.get<std::int64_t>());
}

float SceneBuilder::readFloat(const json& value, const std::string& where) const {
    // Integers are welcome here, so a file may write 1 for 1.0.
    if (!value.is_number()) fail(where, "expected a number, got " + describeJson(value));
    double number = value.get<double>();
    // Far past anything a scene holds (the largest is in the thousands), and small enough that
    // the physics' sums of masses, radii, points and scales stay finite.
    if (!(std::abs(number) <= kMaxMagnitude))
        fail(where, "number " + value.dump() + " is out of range (at most 1000000 either way)");
    return static_cast<float>(number);
}

// Returns how many numbers were given and leaves the rest of `out` as it was. `maxCount` must not
// exceed 4, the size of `out`; the message joins the limits with "or", which reads correctly only
// when they are equal or one apart.
std::size_t SceneBuilder::readNumbers(const json& value, std::size_t minCount, std::size_t maxCount,
                                      std::array<float, 4>& out, const std::string& where) const {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        std::string count = std::to_string(minCount);
        if (maxCount != minCount) count += " or " + std::to_string(maxCount);
        fail(where, "expected an array of " + count + " numbers, got " + describeJson(value));
    }
    for (std::size_t i = 0; i < value.size(); ++i) out[i] = readFloat(value[i], indexed(where, i));
    return value.size();
}

Vec3 SceneBuilder::readVec3(const json& value, const std::string& where) const {
    std::array<float, 4> n{};
    readNumbers(value, 3, 3, n, where);
    return {n[0], n[1], n[2]};
}

// Prefers the name used in files; a type the component registry does not know, such as an asset
// class, falls back to its C++ name.
std::string SceneBuilder::className(std::type_index type) const {
    if (const ComponentType* registered = engine_.registry().find(type)) return registered->name;
    return detail::demangledName(type.name());
}

// --- Whole files --------------------------------------------------------------------------------

json readDataFile(std::string_view text, std::string_view file, const std::string& key) {
    json top = parseDataFile(text, file);
    if (!top.is_object()) throwDataError(file, "", "expected an object with key '" + key + "'");
    // Looked at before the missing key, so a prefab file loaded as a scene reports "unknown key
    // 'object' (expected 'objects')", which tells more than a missing key. Only an empty object
    // gets as far as the check below.
    for (const auto& [name, value] : top.items())
        if (name != key) throwDataError(file, "", "unknown key '" + name + "' (expected '" + key + "')");
    auto it = top.find(key);
    if (it == top.end()) throwDataError(file, "", "missing key '" + key + "'");
    // Moves the value out of `top`, which is about to go away, instead of copying the whole tree.
    return std::move(*it);
}

// An empty array is accepted and adds nothing. The roots share one builder, so a reference may
// lead from one root's tree into another's.
void buildFromJson(Engine& engine, std::string_view text, std::string_view fileLabel, Scene& into) {
    json objects = readDataFile(text, fileLabel, "objects");
    if (!objects.is_array())
        throwDataError(fileLabel, "objects", "expected an array, got " + describeJson(objects));
    SceneBuilder builder(engine, fileLabel, into);
    for (std::size_t i = 0; i < objects.size(); ++i) builder.buildRoot(objects[i], indexed("objects", i));
    builder.resolveReferences();
}

// One root and one builder, so references can only reach objects under that root, and their paths
// begin with its name.
Object& buildPrefabFromJson(Engine& engine, std::string_view text, std::string_view fileLabel, Scene& into) {
    json object = readDataFile(text, fileLabel, "object");
    SceneBuilder builder(engine, fileLabel, into);
    Object& root = builder.buildRoot(object, "object");
    builder.resolveReferences();
    return root;
}

}  // namespace engine
