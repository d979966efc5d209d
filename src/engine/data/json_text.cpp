#include "engine/data/json_text.h"

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "engine/data/scene_builder.h"

namespace engine::json {

std::string Value::numberText() const {
    if (type_ == Type::Signed) return std::to_string(signed_);
    if (type_ == Type::Unsigned) return std::to_string(unsigned_);
    return nlohmann::json(float_).dump();
}

const Value* Value::find(std::string_view key) const {
    std::span<const Member> all = members();
    auto it = std::lower_bound(all.begin(), all.end(), key,
                               [](const Member& m, std::string_view k) { return m.key < k; });
    return it != all.end() && it->key == key ? &it->value : nullptr;
}

/// Gathers a document's values from a parser's events into the arena: each container's entries
/// wait on a stack until it closes, then move into one block, an object's ordered by key.
class Builder {
public:
    explicit Builder(std::pmr::memory_resource& arena) : arena_(arena) {}

    void null() { file(Value()); }
    void boolean(bool b) {
        Value v;
        v.type_ = Value::Type::Boolean;
        v.boolean_ = b;
        file(v);
    }
    /// A whole number: signed when negative, unsigned otherwise.
    void whole(std::int64_t i) {
        if (i >= 0) return whole(static_cast<std::uint64_t>(i));
        Value v;
        v.type_ = Value::Type::Signed;
        v.signed_ = i;
        file(v);
    }
    void whole(std::uint64_t u) {
        Value v;
        v.type_ = Value::Type::Unsigned;
        v.unsigned_ = u;
        file(v);
    }
    void fraction(double d) {
        Value v;
        v.type_ = Value::Type::Float;
        v.float_ = d;
        file(v);
    }
    void string(std::string_view text) {
        Value v;
        v.type_ = Value::Type::String;
        const std::string_view kept = copy(text);
        v.chars_ = kept.data();
        v.size_ = static_cast<std::uint32_t>(kept.size());
        file(v);
    }
    /// The key of the next value, inside an object.
    void key(std::string_view text) { key_ = copy(text); }
    void open(bool object) { open_.push_back({object, pending_.size(), key_}); }
    /// Ends the innermost container: its entries move into the arena, and it is filed under its
    /// own key.
    void close() {
        const Open open = open_.back();
        open_.pop_back();
        Value made = gather(open.object, pending_.begin() + static_cast<std::ptrdiff_t>(open.first));
        key_ = open.key;
        file(made);
    }

    const Value& root() const { return root_; }

private:
    struct Open {
        bool object;
        std::size_t first;     // its first entry in pending_
        std::string_view key;  // its own key in the object holding it
    };

    void file(const Value& v) {
        if (open_.empty())
            root_ = v;
        else
            pending_.push_back({key_, v});
    }

    std::string_view copy(std::string_view text) {
        if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("JSON string");
        auto* chars = static_cast<char*>(arena_.allocate(text.size() + 1, 1));
        std::copy(text.begin(), text.end(), chars);
        return {chars, text.size()};
    }

    /// The pending entries from `first` on, moved into the arena as one container.
    Value gather(bool object, std::vector<Member>::iterator first) {
        std::size_t count = static_cast<std::size_t>(pending_.end() - first);
        if (count > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("JSON container");
        Value made;
        if (object) {
            made.type_ = Value::Type::Object;
            // Key order; of members sharing a key the last stands, as in nlohmann's map.
            sortByKey(first, pending_.end());
            auto kept = first;
            for (auto it = first; it != pending_.end(); ++it) {
                if (kept != first && std::prev(kept)->key == it->key)
                    *std::prev(kept) = *it;
                else
                    *kept++ = *it;
            }
            count = static_cast<std::size_t>(kept - first);
            auto* members = static_cast<Member*>(arena_.allocate(count * sizeof(Member), alignof(Member)));
            std::uninitialized_copy(first, kept, members);
            made.members_ = members;
        } else {
            made.type_ = Value::Type::Array;
            auto* values = static_cast<Value*>(arena_.allocate(count * sizeof(Value), alignof(Value)));
            for (std::size_t i = 0; i < count; ++i)
                new (values + i) Value(first[static_cast<std::ptrdiff_t>(i)].value);
            made.elements_ = values;
        }
        made.size_ = static_cast<std::uint32_t>(count);
        pending_.erase(first, pending_.end());
        return made;
    }

    /// Stable: members sharing a key keep their order. Most objects have a handful of members,
    /// which an insertion sort orders without the buffer a merge sort allocates.
    static void sortByKey(std::vector<Member>::iterator first, std::vector<Member>::iterator last) {
        auto byKey = [](const Member& a, const Member& b) { return a.key < b.key; };
        if (last - first > 16) return std::stable_sort(first, last, byKey);
        for (auto it = first; it != last; ++it)
            for (auto at = it; at != first && byKey(*at, *std::prev(at)); --at)
                std::iter_swap(at, std::prev(at));
    }

    std::pmr::memory_resource& arena_;
    std::vector<Open> open_;
    std::vector<Member> pending_;  // entries of the open containers, innermost last
    std::string_view key_;
    Value root_;
};

namespace {

/// simdjson's document, walked into the builder. simdjson takes no text nlohmann refuses, and
/// gives the same values, save that it refuses what it cannot hold (whole numbers past 64 bits,
/// nesting past its depth, a byte order mark, a NUL byte), which nlohmann then reads.
void walk(simdjson::dom::element element, Builder& into) {
    using Kind = simdjson::dom::element_type;
    switch (element.type()) {
        case Kind::ARRAY:
            into.open(false);
            for (simdjson::dom::element entry : simdjson::dom::array(element.get_array().value_unsafe()))
                walk(entry, into);
            into.close();
            return;
        case Kind::OBJECT:
            into.open(true);
            for (simdjson::dom::key_value_pair member :
                 simdjson::dom::object(element.get_object().value_unsafe())) {
                into.key(member.key);
                walk(member.value, into);
            }
            into.close();
            return;
        case Kind::INT64:
            into.whole(element.get_int64().value_unsafe());
            return;
        case Kind::UINT64:
            into.whole(element.get_uint64().value_unsafe());
            return;
        case Kind::DOUBLE:
            into.fraction(element.get_double().value_unsafe());
            return;
        case Kind::STRING:
            into.string(element.get_string().value_unsafe());
            return;
        case Kind::BOOL:
            into.boolean(element.get_bool().value_unsafe());
            return;
        case Kind::NULL_VALUE:
            into.null();
            return;
    }
}

/// nlohmann's parser events into the builder; its first error stops the read as a DataError.
class Events : public nlohmann::json_sax<nlohmann::json> {
public:
    Events(Builder& into, std::string_view file) : into_(into), file_(file) {}

    bool null() override { return into_.null(), true; }
    bool boolean(bool value) override { return into_.boolean(value), true; }
    bool number_integer(number_integer_t value) override { return into_.whole(std::int64_t{value}), true; }
    bool number_unsigned(number_unsigned_t value) override { return into_.whole(std::uint64_t{value}), true; }
    bool number_float(number_float_t value, const string_t&) override { return into_.fraction(value), true; }
    bool string(string_t& value) override { return into_.string(value), true; }
    bool binary(binary_t&) override { return false; }  // JSON text holds none
    bool start_object(std::size_t) override { return into_.open(true), true; }
    bool key(string_t& value) override { return into_.key(value), true; }
    bool end_object() override { return into_.close(), true; }
    bool start_array(std::size_t) override { return into_.open(false), true; }
    bool end_array() override { return into_.close(), true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // A syntax error or a number too large for a double. Its own error id is dropped; the
        // rest already says "parse error at line L, column C" or "number overflow parsing '1e400'".
        std::string_view what = e.what();
        auto bracket = what.find("] ");
        throwDataError(file_, "", bracket == std::string_view::npos ? what : what.substr(bracket + 2));
    }

private:
    Builder& into_;
    std::string_view file_;
};

}  // namespace

Document::Document(std::string_view text, std::string_view file) {
    simdjson::dom::parser parser;
    simdjson::dom::element parsed;
    Builder into(arena_);
    if (parser.parse(text.data(), text.size()).get(parsed) == simdjson::SUCCESS) {
        walk(parsed, into);
    } else {
        Events events(into, file);
        nlohmann::json::sax_parse(text, &events);
    }
    root_ = into.root();
}

}  // namespace engine::json
