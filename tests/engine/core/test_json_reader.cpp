// The fast content reader against nlohmann's parser: the same documents, the
// same kinds of numbers, the same refusals; what it leaves to nlohmann still
// comes out as nlohmann answers; every shipped content file takes the fast way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "support/EngineTest.h"

namespace {

using eng::Json;
using eng::JsonReader;

// Equal down to the kind of every value and the bits of every float; a
// difference names its place (built only on the way back from one).
::testing::AssertionResult same(const Json& a, const Json& b) {
    // Kinds are compared first because nlohmann's own == compares numbers across kinds: 1 and 1.0
    // would pass as equal there. It also lets the switch on a's kind speak for b as well.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << ": kinds differ: " << a.type_name() << " / " << b.type_name() << " ("
                                             << a.dump() << " / " << b.dump() << ")";
    switch (a.type()) {
        case Json::value_t::object: {
            // Keys are unique within an object, so equal counts plus finding each key of a in b
            // prove the key sets match; b needs no walk of its own.
            if (a.size() != b.size()) return ::testing::AssertionFailure() << ": member counts differ";
            for (auto it = a.begin(); it != a.end(); ++it) {
                auto other = b.find(it.key());
                if (other == b.end()) return ::testing::AssertionFailure() << ": no member " << it.key();
                // Each level puts its own key or index in front of the message from below, so a
                // difference inside {"m":{"b":[1,2]}} comes out as ".m.b[1]: 2 / 3".
                if (auto r = same(*it, *other); !r) return ::testing::AssertionFailure() << "." << it.key() << r.message();
            }
            return ::testing::AssertionSuccess();
        }
        case Json::value_t::array:
            if (a.size() != b.size()) return ::testing::AssertionFailure() << ": lengths differ";
            // The length check above keeps b[i] in range; indexing a const array past its end is
            // undefined in nlohmann.
            for (size_t i = 0; i < a.size(); ++i)
                if (auto r = same(a[i], b[i]); !r) return ::testing::AssertionFailure() << "[" << i << "]" << r.message();
            return ::testing::AssertionSuccess();
        case Json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            // The bytes are compared because == calls 0.0 and -0.0 equal, and a reader that lost
            // the sign would go unnoticed.
            if (std::memcmp(&x, &y, sizeof x) != 0)
                return ::testing::AssertionFailure() << ": " << a.dump() << " / " << b.dump();
            return ::testing::AssertionSuccess();
        }
        default:
            // Null, booleans, strings and both integer kinds end here; with the kinds already
            // known to match, == is exact for them.
            if (a != b) return ::testing::AssertionFailure() << ": " << a.dump() << " / " << b.dump();
            return ::testing::AssertionSuccess();
    }
}

// The null is the unused parser callback, and the false turns exceptions off: malformed text comes
// back as a discarded value that the tests can ask about.
Json nlohmannParse(std::string_view text) { return Json::parse(text.begin(), text.end(), nullptr, false); }

struct Case {
    const char* name;
    // A std::string rather than a C string, since one of the documents below carries a NUL byte in
    // its middle.
    std::string text;
};

TEST(JsonReader, ReadsWhatNlohmannReadsWithTheSameKinds) {
    // The number cases sit on the borders between kinds. 0 is unsigned but -0 is signed;
    // 18446744073709551615 is 2^64-1, the last value that fits the unsigned kind, and one more
    // makes it a float, as does one below -2^63.
    const std::vector<Case> cases = {
        {"empty object and array", R"({"a":{},"b":[],"c":[[],{}]})"},
        {"literals", R"([true,false,null])"},
        {"unsigned, signed and zero kinds", R"([0,-0,7,-7,25,-25])"},
        {"floats", R"([0.0,-0.0,1.5,-2.25,1e3,1E-3,2.5e+2,0.1,0.7,3.14159265358979])"},
        {"edges of the whole kinds", R"([18446744073709551615,-9223372036854775808,9223372036854775807])"},
        {"whole numbers past their kind become floats",
         R"([18446744073709551616,-9223372036854775809,123456789012345678901234567890])"},
        {"many digits round as strtod does", R"([0.30000000000000004,2.2250738585072014e-308,1.7976931348623157e308])"},
        {"escapes", R"(["\"\\\/\b\f\n\r\t","a\u0041b","\u00e9\u4e2d","\ud83d\ude00","\u0000x"])"},
        {"raw UTF-8", "[\"caf\xC3\xA9\",\"\xE4\xB8\xAD\",\"\xF0\x9F\x98\x80\",\"\xEF\xBF\xBD\"]"},
        {"a repeated key keeps the last value", R"({"k":1,"k":{"x":[1]},"j":2,"k":"last"})"},
        {"a repeated key replaces a container with a scalar", R"({"k":[1,2,3],"k":false})"},
        {"whitespace everywhere", " \t\r\n{ \"a\" : [ 1 , 2 ] , \"b\" :\n{ } }\n "},
        {"a bare scalar document", "42"},
        {"a bare string document", R"("text")"},
        {"keys in any order", R"({"z":1,"a":2,"m":{"b":1,"a":2}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json fast;
        // Calling parseFast directly proves that the fast way itself took the document; parse
        // could reach the same answer through nlohmann. A refusal ends the test, as there is then
        // nothing to compare.
        ASSERT_TRUE(JsonReader::parseFast(c.text, fast)) << c.text;
        // This form of parse throws on malformed text, so a case that nlohmann refuses cannot pass
        // quietly.
        const Json expected = nlohmann::json::parse(c.text);
        EXPECT_TRUE(same(fast, expected));
        EXPECT_TRUE(same(JsonReader::parse(c.text), expected));
    }
}

TEST(JsonReader, RefusesWhatIsNotJsonAsNlohmannDoes) {
    // Some of these are well formed but out of range: 1e999 lies beyond the largest double, about
    // 1.8e308, and nlohmann refuses it instead of giving infinity.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"only whitespace", "  \n"},
        {"trailing comma in an array", "[1,2,]"},
        {"trailing comma in an object", R"({"a":1,})"},
        {"missing colon", R"({"a" 1})"},
        {"unquoted key", R"({a:1})"},
        {"single quotes", "['a']"},
        {"leading zero", "[01]"},
        {"plus sign", "[+1]"},
        {"bare minus", "[-]"},
        {"point without digits", "[1.]"},
        {"point first", "[.5]"},
        {"exponent without digits", "[1e]"},
        {"hex number", "[0x10]"},
        {"infinity word", "[Infinity]"},
        {"nan word", "[NaN]"},
        {"truncated literal", "[tru]"},
        {"literal in capitals", "[True]"},
        {"text after the document", R"({"a":1} x)"},
        {"two documents", "{} {}"},
        {"unterminated string", R"(["abc)"},
        {"unterminated array", "[1,2"},
        {"unterminated object", R"({"a":1)"},
        {"raw control character in a string", "[\"a\tb\"]"},
        {"raw newline in a string", "[\"a\nb\"]"},
        {"unknown escape", R"(["\x41"])"},
        {"short unicode escape", R"(["\u12"])"},
        {"bad hex digit", R"(["\u12G4"])"},
        {"lone low surrogate", R"(["\udc00"])"},
        {"high surrogate without its pair", R"(["\ud83dx"])"},
        {"high surrogate with a non-low pair", R"(["\ud83d\u0041"])"},
        {"overlong UTF-8", "[\"\xC0\xAF\"]"},
        {"UTF-8 surrogate", "[\"\xED\xA0\x80\"]"},
        {"truncated UTF-8", "[\"\xE4\xB8\"]"},
        {"stray continuation byte", "[\"\x80\"]"},
        {"UTF-8 past U+10FFFF", "[\"\xF4\x90\x80\x80\"]"},
        {"comment", "[1 /* two */]"},
        {"overflowing float", "[1e999]"},
        {"overflowing negative float", "[-1e999]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json fast;
        // A false here says only that the fast way did not take the text; parse, checked below,
        // must still give a discarded value after both readers have had their say.
        EXPECT_FALSE(JsonReader::parseFast(c.text, fast));
        ASSERT_TRUE(nlohmannParse(c.text).is_discarded()) << "the case itself is wrong: nlohmann reads it";
        EXPECT_TRUE(JsonReader::parse(c.text).is_discarded());
    }
}

// What the fast reader leaves to nlohmann comes out as nlohmann answers.
TEST(JsonReader, HandsTheRareCasesToNlohmann) {
    // 1e-400 is smaller than the smallest subnormal double and becomes 0.0, while -2.5e-999
    // becomes -0.0, whose sign same() checks. The NUL case passes its length, 6, because a plain
    // literal would be cut at the NUL: three characters of array, the NUL, a space and the x.
    const std::vector<Case> cases = {
        {"byte-order mark", "\xEF\xBB\xBF{\"a\":1}"},
        {"nesting deeper than the reader recurses", std::string(3000, '[') + std::string(3000, ']')},
        {"objects nested deeper than the reader recurses", [] {
             // The lambda runs on the spot to build the text: 2000 openings of an object with one
             // member, the innermost value 1, then 2000 closing braces.
             std::string s;
             for (int i = 0; i < 2000; ++i) s += "{\"a\":";
             s += "1";
             s += std::string(2000, '}');
             return s;
         }()},
        {"a float that underflows", "[1e-400,-2.5e-999]"},
        {"a subnormal float", "[4.9e-324]"},
        // nlohmann's lexer ends the input at a NUL byte.
        {"a NUL and more after the document", std::string("[1]\0 x", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json expected = nlohmannParse(c.text);
        ASSERT_FALSE(expected.is_discarded());
        // parseFast is not asked here, so the test fixes the answer and leaves open which reader
        // gives it.
        EXPECT_TRUE(same(JsonReader::parse(c.text), expected));
    }
}

TEST(JsonReader, EveryShippedContentFileTakesTheFastWayToNlohmannsDocument) {
    // Counted because a walk that met no JSON file would run none of the checks in the loop and
    // still pass.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(eng::Resources::contentDir())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        std::string text;
        ASSERT_TRUE(JsonReader::readFile(path, text));
        // Read a second time through the test helper, so bytes dropped or changed by readFile show
        // up even when the text still parses.
        EXPECT_EQ(text, test::readFile(path));
        const Json expected = nlohmannParse(text);
        ASSERT_FALSE(expected.is_discarded());
        Json fast;
        // A content file that needs the slower way fails here, with its path in the trace, even if
        // parse would read it correctly.
        ASSERT_TRUE(JsonReader::parseFast(text, fast));
        EXPECT_TRUE(same(fast, expected));
        ++files;
    }
    EXPECT_GT(files, 100);  // the walk found the content folder
}

TEST(JsonReader, ReadFileRefusesAMissingFileAndReadsAnEmptyOne) {
    const std::string dir = test::makeTempDir("json-reader");
    // Filled beforehand so that the empty file read below must replace the old content; leaving it
    // alone or appending to it would fail.
    std::string text = "old";
    EXPECT_FALSE(JsonReader::readFile(dir + "/missing.json", text));
    test::writeFile(dir + "/empty.json", "");
    ASSERT_TRUE(JsonReader::readFile(dir + "/empty.json", text));
    EXPECT_TRUE(text.empty());
    // An empty file is a successful read but not a document, so the refusal comes from parse and
    // not from readFile.
    EXPECT_TRUE(JsonReader::parse(text).is_discarded());
}

}  // namespace
