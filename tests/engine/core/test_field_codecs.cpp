// Field readers: what each field type accepts from content and the one
// message a bad value gives, at the edges of every whole-number type.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace {

// The values matter: off is 0 and on is 1, and the test compares the number after reading.
enum class Switch { off, on };

}  // namespace

// The names are listed in the order of the enumerators, so "on" reads as 1. The unnamed namespace
// is closed around this line to let the macro expand at global scope.
ENG_ENUM_NAMES(Switch, "off", "on")

namespace {

using eng::FieldCodec;

// The value read, or "error: " and the message after the file and object.
template <class T> std::string readAs(const char* text) {
    // The file and field names are fixed, so they turn up in the messages in a known form: "f" in
    // the prefix that is cut off below, "x" in the part the cases compare.
    eng::LoadContext ctx;
    ctx.file = "f";
    ctx.field = "x";
    T v{};
    try {
        FieldCodec<T>::read(eng::Json::parse(text), v, ctx);
    } catch (const eng::ContentError& e) {
        const std::string m = e.what();
        const std::string prefix = "f: (root): ";
        // rfind with position 0 matches only at the very start, so it works as a "starts with"
        // test. A message without the prefix is returned whole and then shows up as a mismatch.
        return "error: " + (m.rfind(prefix, 0) == 0 ? m.substr(prefix.size()) : m);
    }
    std::ostringstream out;
    // The type is chosen at compile time, so a branch that would not compile for T is dropped.
    // Enums, vectors, colours and lists each need their own way of printing; whole numbers are
    // handled separately, and the rest go to the stream as they are.
    if constexpr (std::is_enum_v<T>) {
        out << int(v);
    } else if constexpr (std::is_same_v<T, eng::Vec3>) {
        out << v.x << "," << v.y << "," << v.z;
    } else if constexpr (std::is_same_v<T, eng::Color>) {
        out << v.r << "," << v.g << "," << v.b << "," << v.a;
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        for (size_t i = 0; i < v.size(); ++i) out << (i ? "," : "") << v[i];
    } else if constexpr (std::is_integral_v<T>) {
        // The plus sign promotes small types to int. Without it an int8_t would be printed as a
        // character, so 65 would come out as A. A bool comes through here too and prints as 1 or
        // 0.
        out << +v;
    } else {
        out << v;
    }
    return out.str();
}

// A table row. The reader is a function pointer to one instance of readAs, which lets rows for
// different types share one array, because text goes in and text comes out.
struct Case {
    const char* label;
    std::string (*read)(const char*);
    const char* text;
    const char* expected;
};

// The whole-number rows sit on both sides of each limit. Floats are accepted if whole and in
// range: 1e19 is above the int64 maximum of about 9.22e18 but below the uint64 maximum of about
// 1.84e19, so it reads, while 2e19 does not. In the hex colour, 80 is 128, and 128 / 255 prints as
// 0.501961. A list error adds the index, so the second element is x[1].
TEST(FieldCodecs, ReadWhatEachTypeHoldsAndNameWhatItCannot) {
    const Case cases[] = {
        {"int8 max", readAs<int8_t>, "127", "127"},
        {"int8 above max", readAs<int8_t>, "128", "error: x: number out of range"},
        {"int8 min", readAs<int8_t>, "-128", "-128"},
        {"int8 below min", readAs<int8_t>, "-129", "error: x: number out of range"},
        {"int8 whole float", readAs<int8_t>, "-128.0", "-128"},
        {"int8 float above max", readAs<int8_t>, "128.0", "error: x: number out of range"},
        {"int8 fraction", readAs<int8_t>, "12.5", "error: x: expected a whole number"},
        {"int8 from text", readAs<int8_t>, "\"3\"", "error: x: expected a whole number"},
        {"int8 from bool", readAs<int8_t>, "true", "error: x: expected a whole number"},
        {"uint8 max", readAs<uint8_t>, "255", "255"},
        {"uint8 above max", readAs<uint8_t>, "256", "error: x: number out of range"},
        {"uint8 negative", readAs<uint8_t>, "-1", "error: x: number out of range"},
        {"uint8 negative float", readAs<uint8_t>, "-1.0", "error: x: number out of range"},
        {"int32 max", readAs<int32_t>, "2147483647", "2147483647"},
        {"int32 above max", readAs<int32_t>, "2147483648", "error: x: number out of range"},
        {"int32 min", readAs<int32_t>, "-2147483648", "-2147483648"},
        {"int32 below min", readAs<int32_t>, "-2147483649", "error: x: number out of range"},
        {"uint32 max", readAs<uint32_t>, "4294967295", "4294967295"},
        {"uint32 max as float", readAs<uint32_t>, "4294967295.0", "4294967295"},
        {"uint32 above max", readAs<uint32_t>, "4294967296", "error: x: number out of range"},
        {"int64 max", readAs<int64_t>, "9223372036854775807", "9223372036854775807"},
        {"int64 above max", readAs<int64_t>, "9223372036854775808", "error: x: number out of range"},
        {"int64 min", readAs<int64_t>, "-9223372036854775808", "-9223372036854775808"},
        {"int64 large negative float", readAs<int64_t>, "-9.2e18", "-9200000000000000000"},
        {"int64 float below min", readAs<int64_t>, "-9.3e18", "error: x: number out of range"},
        {"uint64 max", readAs<uint64_t>, "18446744073709551615", "18446744073709551615"},
        {"uint64 float above int64", readAs<uint64_t>, "1e19", "10000000000000000000"},
        {"uint64 float above max", readAs<uint64_t>, "2e19", "error: x: number out of range"},
        {"uint64 negative", readAs<uint64_t>, "-1", "error: x: number out of range"},
        {"float", readAs<float>, "1.5", "1.5"},
        {"float from a whole number", readAs<float>, "3", "3"},
        {"float too large", readAs<float>, "1e300", "error: x: number out of range"},
        {"float from text", readAs<float>, "\"a\"", "error: x: expected a number"},
        {"double holds what float cannot", readAs<double>, "1e300", "1e+300"},
        {"double from null", readAs<double>, "null", "error: x: expected a number"},
        {"bool", readAs<bool>, "true", "1"},
        {"bool from a number", readAs<bool>, "1", "error: x: expected true or false"},
        {"string", readAs<std::string>, "\"hi\"", "hi"},
        {"string from a number", readAs<std::string>, "3", "error: x: expected a string"},
        {"enum by name", readAs<Switch>, "\"on\"", "1"},
        {"enum by number", readAs<Switch>, "0", "0"},
        {"enum unknown name", readAs<Switch>, "\"maybe\"", "error: x: unknown value 'maybe'"},
        {"enum from bool", readAs<Switch>, "true", "error: x: expected an enum name"},
        {"vector3", readAs<eng::Vec3>, "[1, 2.5, -3]", "1,2.5,-3"},
        {"vector3 short", readAs<eng::Vec3>, "[1, 2]", "error: x: expected an array of 3 numbers"},
        {"vector3 with text", readAs<eng::Vec3>, "[1, 2, \"3\"]", "error: x: expected an array of 3 numbers"},
        {"colour hex", readAs<eng::Color>, "\"#FF000080\"", "1,0,0,0.501961"},
        {"colour three numbers", readAs<eng::Color>, "[0, 0.5, 1]", "0,0.5,1,1"},
        {"colour two numbers", readAs<eng::Color>, "[0, 0.5]", "error: x: expected a colour [r, g, b, a]"},
        {"colour bad hex", readAs<eng::Color>, "\"#GG0000\"", "error: x: expected a colour \"#RRGGBB\""},
        {"list", readAs<std::vector<int>>, "[4, -5]", "4,-5"},
        {"list names the bad element", readAs<std::vector<int>>, "[4, 0.5]", "error: x[1]: expected a whole number"},
        {"list from an object", readAs<std::vector<int>>, "{}", "error: x: expected an array"},
    };
    for (const Case& c : cases) {
        // Adds the row's label to a failure message, since all rows fail at the same place in the
        // code.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.read(c.text), c.expected);
    }
}

// The kind depends on how the number is written, not on its value: 3 is both unsigned and integer,
// -3 is integer only, and 3.0 is a float although it is whole. A reader that wants whole numbers
// therefore has to handle floats as well.
TEST(FieldCodecs, ContentValueSeesTheKindsAsWritten) {
    const eng::Json doc = eng::Json::parse(R"({"u": 3, "i": -3, "f": 3.0, "s": "x", "a": [1, {"k": true}], "n": null})");
    const eng::ContentValue v = doc;
    ASSERT_TRUE(v.isObject());
    // Null counts as a member: n is one of the six keys, while a key that is absent makes contains
    // return false.
    EXPECT_EQ(v.size(), 6u);
    EXPECT_TRUE(v.at("u").isUnsigned() && v.at("u").isInteger() && !v.at("u").isFloat());
    EXPECT_TRUE(v.at("i").isInteger() && !v.at("i").isUnsigned());
    EXPECT_EQ(v.at("i").asInt64(), -3);
    EXPECT_TRUE(v.at("f").isFloat() && !v.at("f").isInteger() && v.at("f").isNumber());
    EXPECT_EQ(v.at("s").asString(), "x");
    EXPECT_TRUE(v.at("n").isNull());
    EXPECT_FALSE(v.contains("missing"));
    const eng::ContentValue a = v.at("a");
    ASSERT_TRUE(a.isArray());
    ASSERT_EQ(a.size(), 2u);
    // The cast picks the index overload. A bare 0 is also a null pointer constant and could match
    // the one that takes a text key; the 1 on the next line has no such double meaning.
    EXPECT_EQ(a.at(size_t(0)).asUint64(), 1u);
    EXPECT_TRUE(a.at(1).isObject() && a.at(1).at("k").asBool());
}

}  // namespace
