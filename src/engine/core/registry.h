#pragma once
// Component types by name, with their fields, so scene files can build them and copies can
// duplicate them. Fields are described once per type:
//
//   registry.add<Rotator>("Rotator")
//       .field("speed", &Rotator::speed)
//       .field("target", &Rotator::target);

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    Asset,
    List,
    Record
};

struct ComponentType;

/// One field of a component type. `address` gives the member inside a component of the type.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Float;
    FieldKind element = FieldKind::Float;   ///< for List: the kind of each entry
    std::type_index target = typeid(void);  ///< ComponentRef: the component class; Asset: the asset class
    std::vector<std::string> enumNames;     ///< Enum: the names of values 0, 1, 2, ...
    std::function<void*(Component&)> address;
    /// Copies the whole field (lists included) from one component of the type to another.
    std::function<void(Component& to, const Component& from)> copy;
    // One value (the field itself, or one list entry) of kind ObjectRef, ComponentRef or Asset:
    /// Reads a reference (null when empty).
    std::function<Tracked*(const void* slot)> readRef;
    /// Writes a reference; a target of the wrong class is stored as null and returns false.
    std::function<bool(void* slot, Tracked* target)> writeRef;
    /// Writes an asset; an asset of the wrong class is stored as null and returns false.
    std::function<bool(void* slot, std::shared_ptr<Asset> asset)> writeAsset;
    // List only: entries are reached through these.
    std::function<std::size_t(void*)> listSize;
    std::function<void(void*, std::size_t)> listResize;
    std::function<void*(void*, std::size_t)> listAt;
    // Record only (a plain struct of values, such as one entry of a list of records):
    /// The record's own fields; each reaches its member through `inRecord`.
    std::vector<FieldInfo> recordFields;
    /// A field of a record: the member inside one record.
    std::function<void*(void* record)> inRecord;
};

/// What the registry knows of a component class.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;

    const FieldInfo* field(std::string_view fieldName) const;
};

namespace detail {
template <class M>
struct FieldTraits;
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <>
struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
};
template <>
struct FieldTraits<Ref<Object>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
};
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    using Target = C;
};
template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldTraits<std::shared_ptr<A>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    using Target = A;
};

template <class M>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

/// Fills in what FieldInfo needs to know about one value of type M (a field or a list entry).
template <class M>
void describeValue(FieldInfo& info) {
    using Traits = FieldTraits<M>;
    if constexpr (Traits::kind == FieldKind::ComponentRef || Traits::kind == FieldKind::Asset)
        info.target = std::type_index(typeid(typename Traits::Target));
    if constexpr (Traits::kind == FieldKind::ObjectRef || Traits::kind == FieldKind::ComponentRef) {
        using Target = std::remove_pointer_t<decltype(std::declval<M>().get())>;
        info.readRef = [](const void* slot) -> Tracked* { return static_cast<const M*>(slot)->get(); };
        info.writeRef = [](void* slot, Tracked* target) {
            auto* typed = dynamic_cast<Target*>(target);
            *static_cast<M*>(slot) = typed;
            return typed != nullptr || target == nullptr;
        };
    }
    if constexpr (Traits::kind == FieldKind::Asset) {
        info.writeAsset = [](void* slot, std::shared_ptr<Asset> asset) {
            auto typed = std::dynamic_pointer_cast<typename Traits::Target>(asset);
            *static_cast<M*>(slot) = typed;
            return typed != nullptr || asset == nullptr;
        };
    }
}
}  // namespace detail

/// The fields of a plain record type (a struct of values that scene files write as an object):
///
///   engine::RecordFields<Notification>().field("Message", &Notification::Message)
///                                       .field("Delay", &Notification::Delay)
///
/// Records hold values only: a reference inside one would escape the remapping of copies.
template <class R>
class RecordFields {
public:
    template <class M>
    RecordFields& field(std::string name, M R::*member) {
        constexpr FieldKind kind = detail::FieldTraits<M>::kind;
        static_assert(
            kind != FieldKind::ObjectRef && kind != FieldKind::ComponentRef && kind != FieldKind::Asset,
            "record fields hold values, not references");
        FieldInfo info;
        info.name = std::move(name);
        info.kind = kind;
        info.inRecord = [member](void* record) -> void* { return &(static_cast<R*>(record)->*member); };
        fields.push_back(std::move(info));
        return *this;
    }
    std::vector<FieldInfo> fields;
};

/// Adds fields to one component type.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info.copy = [member](Component& to, const Component& from) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        describe<M>(info);
        type_.fields.push_back(std::move(info));
        return *this;
    }

    /// An enum field written in files by name; `names[i]` is the value i.
    template <class E>
    TypeBuilder& enumField(std::string name, E T::*member, std::vector<std::string> names) {
        static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int), "enum fields are int-sized enums");
        FieldInfo info;
        info.name = std::move(name);
        info.kind = FieldKind::Enum;
        info.enumNames = std::move(names);
        info.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info.copy = [member](Component& to, const Component& from) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    /// A list of records, each written in scene files as an object of the record's fields.
    template <class R>
    TypeBuilder& recordList(std::string name, std::vector<R> T::*member, RecordFields<R> record) {
        using M = std::vector<R>;
        FieldInfo info;
        info.name = std::move(name);
        info.kind = FieldKind::List;
        info.element = FieldKind::Record;
        info.recordFields = std::move(record.fields);
        info.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info.copy = [member](Component& to, const Component& from) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        info.listSize = [](void* p) { return static_cast<M*>(p)->size(); };
        info.listResize = [](void* p, std::size_t n) { static_cast<M*>(p)->resize(n); };
        info.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    /// Copies the fields already described for a base class.
    TypeBuilder& inherit(const ComponentType& base) {
        for (const FieldInfo& f : base.fields) type_.fields.push_back(f);
        return *this;
    }

private:
    template <class M>
    static void describe(FieldInfo& info) {
        if constexpr (detail::IsVector<M>::value) {
            using E = typename M::value_type;
            info.kind = FieldKind::List;
            info.element = detail::FieldTraits<E>::kind;
            detail::describeValue<E>(info);
            info.listSize = [](void* p) { return static_cast<M*>(p)->size(); };
            info.listResize = [](void* p, std::size_t n) { static_cast<M*>(p)->resize(n); };
            info.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
        } else {
            info.kind = detail::FieldTraits<M>::kind;
            detail::describeValue<M>(info);
        }
    }
    ComponentType& type_;
};

/// Every component type the running program knows, by name and by class.
class ComponentRegistry {
public:
    /// Registers a default-constructible component class under `name`.
    template <class T>
    TypeBuilder<T> add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = std::type_index(typeid(T));
        // A made component knows its type, so copying one needs no lookup by class.
        type->create = [made = type.get()]() -> std::unique_ptr<Component> {
            auto component = std::make_unique<T>();
            component->registered_ = made;
            return component;
        };
        type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        ComponentType& ref = insert(std::move(type));
        return TypeBuilder<T>(ref);
    }
    /// Registers `T` with the fields of an already registered base class first.
    template <class T, class Base>
    TypeBuilder<T> add(std::string name) {
        const ComponentType* base = find(std::type_index(typeid(Base)));
        TypeBuilder<T> builder = add<T>(std::move(name));
        if (base) builder.inherit(*base);
        return builder;
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    const ComponentType* typeOf(const Component& c) const {
        return c.registered_ ? c.registered_ : find(std::type_index(typeid(c)));
    }

private:
    ComponentType& insert(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine
