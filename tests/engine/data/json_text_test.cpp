// The scene files' JSON reader takes exactly the texts nlohmann::json takes, with the same values:
// member order and repeated keys, every kind of number at its edges, escapes and UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "json_oracle.h"

namespace engine::json {
namespace {

// The text is a std::string and not a char pointer because some cases carry NUL bytes, which only
// an explicit length keeps.
struct Text {
    const char* what;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the label where it would otherwise
// dump the struct, which for the deep nesting case holds 40000 brackets.
void PrintTo(const Text& t, std::ostream* out) {
    *out << t.what;
}

class JsonTextTest : public ::testing::TestWithParam<Text> {};

// Both suites below run this one body. An empty result means agreement, and any other result is
// shown in the failure beside the text.
TEST_P(JsonTextTest, ReadsAsNlohmannDoes) {
    EXPECT_EQ(fixtures::readsAsNlohmann(GetParam().text), "") << GetParam().text;
}

std::string caseName(const ::testing::TestParamInfo<Text>& info) {
    std::string name = info.param.what;
    // GoogleTest takes only letters, digits and underscores in a case name, so "UTF-8" becomes
    // "UTF_8". Labels must still differ within a suite after this. The cast is needed because
    // isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

/// Thirty members given from the last key down, every third key twice.
std::string manyMembers() {
    std::string text = "{";
    // Keys divisible by 3 come twice with the negated value last, as in "k27": 27, "k27": -27.
    // That writes 41 members with 31 distinct keys.
    for (int i = 29; i >= 0; --i) {
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        if (i % 3 == 0) text += "\"k" + std::to_string(i) + "\": -" + std::to_string(i) + ", ";
    }
    // The closing member takes up the comma that the loop leaves behind every entry.
    return text + "\"end\": null}";
}

// A depth of 2 gives "[[]]". The depth must not be negative, since it becomes an unsigned length.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The numbers sit on both sides of a limit: 2e-324 is under half the smallest double and rounds to
// zero, and 9007199254740993 is 2^53 + 1, which a double cannot hold. The length 8 keeps the bytes
// after the NUL.
INSTANTIATE_TEST_SUITE_P(
    Taken, JsonTextTest,
    ::testing::Values(
        Text{"members in key order",
             R"({"b": 1, "a": [true, false, null], "c": {"z": "x", "y": -2}, "B": {}})"},
        Text{"the last of a repeated key", R"({"k": 1, "j": [], "k": {"n": 2}, "k": 3})"},
        Text{"many members", manyMembers()},
        Text{"whole numbers at 64 bits",
             "[0, -0, 7, -7, 9223372036854775807, 9223372036854775808, -9223372036854775808, "
             "-9223372036854775809, 18446744073709551615, 18446744073709551616, "
             "123456789012345678901234567890]"},
        Text{"fractions and exponents",
             "[1.5, -0.0, 0.0, 1e2, 1E-2, 2e+3, 0.1, 3.14159265358979323846, 1.7976931348623157e308, "
             "2.2250738585072014e-308, 4.9e-324, 2e-324, 1e-400, -1e-400, 0.000001, 95.4, 1.0, 0.095, -3.0, "
             "51.4, "
             "1234567890.12345, 1234567890.123456, 9007199254740993.0, 0.1000000000000000055511151231257827, "
             "1e22, 1e23, 123e-22, 123e-23, 0.5e-21, 8.5e-9, 7e+0, 0e999, -0e-999, 12.5E+20, "
             "0.00000000000000000000000001]"},
        Text{"escapes", R"(["q\" b\\ s\/ \b\f\n\r\t", "\u0041\u00e9\u20AC", "\ud83d\ude00", "\u0000z", ""])"},
        Text{"UTF-8", "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF\x7F\"]"},
        Text{"space and a byte order mark", "\xEF\xBB\xBF \t[ 1 ,\n\t2\r ]\n "},
        Text{"a bare value", "  \"x\" "}, Text{"deep nesting", nested(20000)},
        Text{"a NUL byte ends the text", std::string("[1] \0 ]x", 8)}),
    caseName);

// Here the NUL falls inside an unfinished string or array, while above it follows a complete
// value. Likewise 1e400 overflows a double, whereas 1e-400 above merely underflows.
INSTANTIATE_TEST_SUITE_P(
    Refused, JsonTextTest,
    ::testing::Values(
        Text{"nothing", ""}, Text{"only space", " \n"}, Text{"trailing comma in an array", "[1,]"},
        Text{"trailing comma in an object", R"({"a": 1,})"}, Text{"leading zero", "[01]"},
        Text{"bare point", "[1.]"}, Text{"no whole part", "[.5]"}, Text{"lone minus", "[-]"},
        Text{"plus sign", "[+1]"}, Text{"empty exponent", "[1e]"}, Text{"short literal", "[tru]"},
        Text{"unclosed string", "[\"a]"}, Text{"control character", "[\"\x01\"]"},
        Text{"unknown escape", R"(["\x"])"}, Text{"short unicode escape", R"(["\u12"])"},
        Text{"lone high surrogate", R"(["\ud800"])"}, Text{"lone low surrogate", R"(["\udc00"])"},
        Text{"high surrogate then a letter", R"(["\ud800\u0041"])"}, Text{"overlong UTF-8", "[\"\xC0\x80\"]"},
        Text{"surrogate in UTF-8", "[\"\xED\xA0\x80\"]"}, Text{"past U+10FFFF", "[\"\xF4\x90\x80\x80\"]"},
        Text{"cut UTF-8", "[\"\xE2\x82\"]"}, Text{"stray continuation byte", "[\"\x80\"]"},
        Text{"number too large", "[1e400]"}, Text{"negative number too large", "[-1e309]"},
        Text{"two values", "[1] 2"}, Text{"missing colon", R"({"a" 1})"}, Text{"key not a string", "{1: 2}"},
        Text{"half a byte order mark", "\xEF\xBB[]"}, Text{"unclosed array", "[1, 2"},
        Text{"mismatched close", "[1}"}, Text{"NUL inside a string", std::string("[\"a\0\"]", 6)},
        Text{"NUL before the end", std::string("[1,\0 2]", 7)}),
    caseName);

}  // namespace
}  // namespace engine::json
