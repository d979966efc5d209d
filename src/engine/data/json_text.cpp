#include "engine/data/json_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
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

namespace {
/// Thrown inside the reader at the first thing it refuses; the document then asks nlohmann for
/// its account of the error, so messages read as they always have.
struct Refused {};
}  // namespace

/// Reads values with a stack of open containers instead of recursion, so any depth reads.
class Reader {
public:
    Reader(std::string_view text, std::pmr::memory_resource& arena)
        : p_(text.data()), end_(text.data() + text.size()), arena_(arena) {}

    Value document() {
        static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (std::string_view(p_, end_).starts_with(kByteOrderMark)) p_ += kByteOrderMark.size();
        std::string_view key;  // the key of the value about to be read, inside an object
        for (;;) {
            skipSpace();
            Value value;
            if (p_ < end_ && (*p_ == '[' || *p_ == '{')) {
                const bool object = *p_++ == '{';
                open_.push_back({object, pending_.size(), key});
                skipSpace();
                if (p_ == end_ || *p_ != (object ? '}' : ']')) {
                    if (object) key = memberKey();
                    continue;
                }
                ++p_;
                value = close(key);
            } else {
                value = scalar();
            }
            // File the value, and every container that ends after it, until another value is due.
            for (;;) {
                if (open_.empty()) {
                    skipSpace();
                    if (p_ != end_) throw Refused{};
                    return value;
                }
                pending_.push_back({key, value});
                skipSpace();
                const bool object = open_.back().object;
                if (p_ < end_ && *p_ == ',') {
                    ++p_;
                    if (object) {
                        skipSpace();
                        key = memberKey();
                    }
                    break;
                }
                if (p_ == end_ || *p_ != (object ? '}' : ']')) throw Refused{};
                ++p_;
                value = close(key);
            }
        }
    }

private:
    struct Open {
        bool object;
        std::size_t first;     // its first entry in pending_
        std::string_view key;  // its own key in the object holding it
    };

    /// Ends the innermost container: its entries move into the arena, and `key` becomes its key.
    Value close(std::string_view& key) {
        const Open open = open_.back();
        open_.pop_back();
        key = open.key;
        auto first = pending_.begin() + static_cast<std::ptrdiff_t>(open.first);
        std::size_t count = static_cast<std::size_t>(pending_.end() - first);
        if (count > std::numeric_limits<std::uint32_t>::max()) throw Refused{};
        Value made;
        if (open.object) {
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
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(open.first), pending_.end());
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

    void skipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    /// A member's key and the colon after it.
    std::string_view memberKey() {
        if (p_ == end_ || *p_ != '"') throw Refused{};
        ++p_;
        std::string_view key = string();
        skipSpace();
        if (p_ == end_ || *p_ != ':') throw Refused{};
        ++p_;
        return key;
    }

    Value scalar() {
        Value v;
        if (p_ == end_) throw Refused{};
        switch (*p_) {
            case '"': {
                ++p_;
                std::string_view text = string();
                v.type_ = Value::Type::String;
                v.chars_ = text.data();
                v.size_ = static_cast<std::uint32_t>(text.size());
                return v;
            }
            case 't':
                literal("true");
                v.type_ = Value::Type::Boolean;
                v.boolean_ = true;
                return v;
            case 'f':
                literal("false");
                v.type_ = Value::Type::Boolean;
                v.boolean_ = false;
                return v;
            case 'n':
                literal("null");
                return v;
            default:
                return number();
        }
    }

    void literal(std::string_view word) {
        if (!std::string_view(p_, end_).starts_with(word)) throw Refused{};
        p_ += word.size();
    }

    bool digit() const { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; }
    void digits() {
        if (!digit()) throw Refused{};
        while (digit()) ++p_;
    }

    Value number() {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ < end_ && *p_ == '0')
            ++p_;
        else
            digits();
        const char* wholeEnd = p_;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            digits();
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            digits();
        }
        Value v;
        if (p_ == wholeEnd) {
            // Whole: signed when negative, unsigned otherwise, while it fits 64 bits.
            std::uint64_t magnitude = 0;
            bool fits = true;
            for (const char* d = start + (negative ? 1 : 0); d < wholeEnd && fits; ++d) {
                const auto digitValue = static_cast<std::uint64_t>(*d - '0');
                fits = magnitude <= (std::numeric_limits<std::uint64_t>::max() - digitValue) / 10;
                magnitude = magnitude * 10 + digitValue;
            }
            constexpr auto kMostNegative =
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
            if (fits && !negative) {
                v.type_ = Value::Type::Unsigned;
                v.unsigned_ = magnitude;
                return v;
            }
            if (fits && magnitude <= kMostNegative) {
                v.type_ = Value::Type::Signed;
                v.signed_ = magnitude == kMostNegative ? std::numeric_limits<std::int64_t>::min()
                                                       : -static_cast<std::int64_t>(magnitude);
                return v;
            }
        }
        double value = 0;
        if (quickMagnitude(start + (negative ? 1 : 0), wholeEnd, p_, value)) {
            if (negative) value = -value;
        } else if (auto [end, error] = std::from_chars(start, p_, value); error != std::errc() || end != p_) {
            // Out of range: strtod says what it comes to (zero, a subnormal, or infinity).
            const std::string token(start, p_);
            value = std::strtod(token.c_str(), nullptr);
        }
        if (!std::isfinite(value)) throw Refused{};
        v.type_ = Value::Type::Float;
        v.float_ = value;
        return v;
    }

    /// A number's magnitude by Clinger's quick path, false when it is past it: at most 15
    /// significant digits and a power of ten within 22 are both exact doubles, so the one
    /// multiplication or division between them rounds as from_chars rounds the whole text.
    static bool quickMagnitude(const char* digit, const char* point, const char* end, double& out) {
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        std::uint64_t mantissa = 0;
        int significant = 0, scale = 0;
        for (; digit < end && *digit != 'e' && *digit != 'E'; ++digit) {
            if (*digit == '.') continue;
            if (digit > point) --scale;  // a digit after the point
            if (significant == 0 && *digit == '0') continue;
            if (++significant > 15) return false;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*digit - '0');
        }
        if (digit < end) {
            ++digit;
            const bool down = *digit == '-';
            if (*digit == '+' || *digit == '-') ++digit;
            int exponent = 0;
            for (; digit < end; ++digit) {
                if (exponent > 1000) return false;
                exponent = exponent * 10 + (*digit - '0');
            }
            scale += down ? -exponent : exponent;
        }
        if (scale < -22 || scale > 22) return false;
        const auto exact = static_cast<double>(mantissa);
        out = scale < 0 ? exact / kTens[-scale] : exact * kTens[scale];
        return true;
    }

    /// The rest of a string after its opening quote: a view of the text when it holds no escapes
    /// and no bytes past ASCII, else its decoded copy in the arena.
    std::string_view string() {
        const char* start = p_;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') return {start, static_cast<std::size_t>(p_++ - start)};
            if (c == '\\' || c < 0x20 || c >= 0x80) break;
            ++p_;
        }
        std::pmr::string decoded(start, p_, &arena_);
        for (;;) {
            if (p_ == end_) throw Refused{};
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                auto* chars = static_cast<char*>(arena_.allocate(decoded.size() + 1, 1));
                std::copy(decoded.begin(), decoded.end(), chars);
                return {chars, decoded.size()};
            }
            if (c < 0x20) throw Refused{};
            if (c == '\\') {
                ++p_;
                escape(decoded);
            } else if (c >= 0x80) {
                const char* sequence = p_;
                utf8();
                decoded.append(sequence, p_);
            } else {
                decoded.push_back(*p_++);
            }
        }
    }

    void escape(std::pmr::string& out) {
        if (p_ == end_) throw Refused{};
        switch (*p_++) {
            case '"':
                out.push_back('"');
                return;
            case '\\':
                out.push_back('\\');
                return;
            case '/':
                out.push_back('/');
                return;
            case 'b':
                out.push_back('\b');
                return;
            case 'f':
                out.push_back('\f');
                return;
            case 'n':
                out.push_back('\n');
                return;
            case 'r':
                out.push_back('\r');
                return;
            case 't':
                out.push_back('\t');
                return;
            case 'u':
                break;
            default:
                throw Refused{};
        }
        std::uint32_t code = hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) throw Refused{};
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (!std::string_view(p_, end_).starts_with("\\u")) throw Refused{};
            p_ += 2;
            const std::uint32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) throw Refused{};
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    std::uint32_t hex4() {
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            if (p_ == end_) throw Refused{};
            const char c = *p_;
            const int nibble = c >= '0' && c <= '9'   ? c - '0'
                               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
            if (nibble < 0) throw Refused{};
            code = code * 16 + static_cast<std::uint32_t>(nibble);
        }
        return code;
    }

    /// One well-formed UTF-8 sequence of two to four bytes (no overlong forms, no surrogates,
    /// nothing past U+10FFFF).
    void utf8() {
        const auto lead = static_cast<unsigned char>(*p_++);
        auto next = [this](unsigned char low, unsigned char high) {
            if (p_ == end_) throw Refused{};
            const auto c = static_cast<unsigned char>(*p_++);
            if (c < low || c > high) throw Refused{};
        };
        if (lead >= 0xC2 && lead <= 0xDF) {
            next(0x80, 0xBF);
        } else if (lead == 0xE0) {
            next(0xA0, 0xBF), next(0x80, 0xBF);
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            next(0x80, 0xBF), next(0x80, 0xBF);
        } else if (lead == 0xED) {
            next(0x80, 0x9F), next(0x80, 0xBF);
        } else if (lead == 0xF0) {
            next(0x90, 0xBF), next(0x80, 0xBF), next(0x80, 0xBF);
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            next(0x80, 0xBF), next(0x80, 0xBF), next(0x80, 0xBF);
        } else if (lead == 0xF4) {
            next(0x80, 0x8F), next(0x80, 0xBF), next(0x80, 0xBF);
        } else {
            throw Refused{};
        }
    }

    const char* p_;
    const char* end_;
    std::pmr::memory_resource& arena_;
    std::vector<Open> open_;
    std::vector<Member> pending_;  // entries of the open containers, innermost last
};

Document::Document(std::string_view text, std::string_view file) : text_(text) {
    try {
        // nlohmann takes a NUL byte between values for the end of the text, and refuses one
        // inside a value, where the text cut short is refused too: the text ends at the first.
        const std::string_view read = std::string_view(text_).substr(0, text_.find('\0'));
        root_ = Reader(read, arena_).document();
    } catch (const Refused&) {
        // nlohmann refuses the same texts and says why: a syntax error or a number too large for
        // a double. Its own error id is dropped; the rest already says "parse error at line L,
        // column C" or "number overflow parsing '1e400'".
        try {
            [[maybe_unused]] const nlohmann::json parsed = nlohmann::json::parse(text_);
        } catch (const nlohmann::json::exception& e) {
            std::string_view what = e.what();
            auto bracket = what.find("] ");
            throwDataError(file, "", bracket == std::string_view::npos ? what : what.substr(bracket + 2));
        }
        throwDataError(file, "", "not JSON text");
    }
}

}  // namespace engine::json
