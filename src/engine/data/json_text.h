#pragma once
// JSON text read into a document that only holds it, its values and strings in one arena: scene
// and prefab files are read on a level's first frame. simdjson reads the text, and nlohmann::json
// what simdjson cannot hold (whole numbers past 64 bits, deep nesting, a byte order mark, a NUL
// byte), so it takes exactly the texts nlohmann takes, with the same values: an object holds one
// member per key (the last one given), ordered by key; a whole number is signed when negative,
// unsigned otherwise (-0 too), and fractional when it does not fit 64 bits. A text it refuses is
// a DataError in nlohmann's words.

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>

namespace engine::json {

struct Member;

/// One value of a document; it lives as long as its document.
class Value {
public:
    enum class Type : std::uint8_t { Null, Boolean, Signed, Unsigned, Float, String, Array, Object };

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }
    bool isInteger() const { return type_ == Type::Signed || type_ == Type::Unsigned; }
    bool isNumber() const { return isInteger() || type_ == Type::Float; }

    bool boolean() const { return boolean_; }
    /// A whole number as signed (an unsigned one past the signed range wraps, as a cast does).
    std::int64_t signedInteger() const {
        return type_ == Type::Unsigned ? static_cast<std::int64_t>(unsigned_) : signed_;
    }
    /// An unsigned whole number.
    std::uint64_t unsignedInteger() const { return unsigned_; }
    /// Any number as a double.
    double number() const {
        return type_ == Type::Float      ? float_
               : type_ == Type::Unsigned ? static_cast<double>(unsigned_)
                                         : static_cast<double>(signed_);
    }
    /// A number as JSON text writes it, for messages.
    std::string numberText() const;
    std::string_view string() const { return {chars_, size_}; }

    /// An array's values, or an object's members; empty for anything else.
    std::span<const Value> elements() const {
        return type_ == Type::Array ? std::span<const Value>(elements_, size_) : std::span<const Value>();
    }
    std::span<const Member> members() const;
    /// Entries of an array or members of an object.
    std::size_t size() const { return type_ == Type::Array || type_ == Type::Object ? size_ : 0; }
    /// The member named `key` of an object, else null.
    const Value* find(std::string_view key) const;

private:
    friend class Builder;

    Type type_ = Type::Null;
    std::uint32_t size_ = 0;  // characters, entries or members
    union {
        bool boolean_;
        std::int64_t signed_;
        std::uint64_t unsigned_ = 0;
        double float_;
        const char* chars_;
        const Value* elements_;
        const Member* members_;
    };
};

struct Member {
    std::string_view key;
    Value value;
};

inline std::span<const Member> Value::members() const {
    return type_ == Type::Object ? std::span<const Member>(members_, size_) : std::span<const Member>();
}

/// A parsed text and the values read from it.
class Document {
public:
    /// Reads `text`; a syntax error, or a number too large for a double, is a DataError
    /// "FILE: what is wrong", with the line and column for a syntax error.
    Document(std::string_view text, std::string_view file);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const Value& root() const { return root_; }

private:
    std::pmr::monotonic_buffer_resource arena_;
    Value root_;
};

}  // namespace engine::json
