// CSV sheets to JSON arrays: the line rules, the wrapping line and the
// messages the developer sees when a sheet is malformed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/config/GoogleSheetToJson.h"
#include "support/EngineTest.h"

namespace {

// Compared in full with what(), so a change of wording in the converter must be repeated here.
const char* kBadHeader =
    "Invalid header data: first line should contains field names, second line - pair of wrapping chars.";

// Most tests go through convert(), which joins cells that span several lines before the conversion
// splits the text into rows. Without that first step a line break inside a quoted cell would end
// its row.
class SheetConversion : public test::EngineTest {
protected:
    // As the download step hands the text over.
    std::string convert(const std::string& csv) { return conv.ConvertToArrayJson(conv.JoinMultilineCells(csv)); }
    // Holds the fields of the last parsed line, which csvBuffer() returns after ParseCsvLine().
    GoogleSheetToJson conv;
};

// One input line and its expected fields. The name becomes part of the test name, so it must be
// unique and made of letters and digits.
struct LineCase {
    const char* name;
    const char* line;
    std::vector<std::string> fields;
};

class CsvLine : public SheetConversion, public ::testing::WithParamInterface<LineCase> {};

// ParseCsvLine() returns nothing that is used here; its result is left in the converter's buffer.
// In "a,,b," the empty field and the one after the last comma both count, giving four fields.
TEST_P(CsvLine, SplitsTrimsAndUnquotes) {
    conv.ParseCsvLine(GetParam().line);
    EXPECT_EQ(conv.csvBuffer(), GetParam().fields);
}

// Outer quotes are removed and each doubled quote inside becomes one. Six quotes therefore lose
// the outer pair and the remaining four become two, which is the pair that wraps a text column.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvLine,
    ::testing::Values(LineCase{"Plain", "a,b,c", {"a", "b", "c"}},
                      LineCase{"EmptyFieldsKept", "a,,b,", {"a", "", "b", ""}},
                      LineCase{"QuotedComma", "\"x,y\",z", {"x,y", "z"}},
                      LineCase{"DoubledQuotes", "\"say \"\"hi\"\"\",1", {"say \"hi\"", "1"}},
                      LineCase{"SixQuotesAreTheStringWrapping", "\"\"\"\"\"\",[]", {"\"\"", "[]"}},
                      LineCase{"SpacesTrimmed", "  a , b  ", {"a", "b"}},
                      LineCase{"Utf8Untouched", "\xE4\xB8\xAD\xE6\x96\x87,x", {"\xE4\xB8\xAD\xE6\x96\x87", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second line gives id no wrapping, so 7 stays a bare number; name gets quotes; tags gets
// brackets, turning the cell 1,2 into [1,2]; and note is dropped.
TEST_F(SheetConversion, SpecimenSheetWrapsEachColumnAsItsSecondLineSays) {
    std::string json = convert("id,name,tags,note\n,\"\"\"\"\"\",[],IGNORE\n7,Boss,\"1,2\",x\n");
    EXPECT_EQ(json, R"([{"id":7,"name":"Boss","tags":[1,2]}])");
}

// The comparison is case-insensitive, and dropping the last column must leave no stray comma in
// the object.
TEST_F(SheetConversion, IgnoreColumnLeftOutInAnyLetterCase) {
    for (const char* ignore : {"IGNORE", "ignore", "Ignore"}) {
        std::string json = convert(std::string("a,b\n,") + ignore + "\n1,2\n");
        EXPECT_EQ(json, R"([{"a":1}])") << ignore;
    }
}

// A sheet with both leading lines but no rows is valid and gives an empty array, unlike the
// header-only sheet below, which fails.
TEST_F(SheetConversion, EmptyBodyGivesEmptyArray) { EXPECT_EQ(convert("a,b\n,\n"), "[]"); }

// The braces are put around the cell text as it stands, so x:1 becomes {x:1} without any check
// that this is strict JSON. The closing CRLF adds no further row.
TEST_F(SheetConversion, RowsAreCommaSeparatedObjectsInOrder) {
    EXPECT_EQ(convert("a\n{}\nx:1\n\"y:2\"\r\n"), R"([{"a":{x:1}},{"a":{y:2}}])");
}

// Catches the exception by hand because the message matters as well as the type. Empty text fails
// in the same way.
TEST_F(SheetConversion, HeaderOnlySheetFailsWithTheHeaderMessage) {
    try {
        convert("id,name\n");
        FAIL() << "converted a header-only sheet";
    } catch (const GoogleSheetToJson::ConvertError& e) {
        EXPECT_STREQ(e.what(), kBadHeader);
    }
    EXPECT_THROW(convert(""), GoogleSheetToJson::ConvertError);
}

// The id column has an empty wrapping, which is allowed; the unknown pair belongs to the second
// column, and the message must name that one.
TEST_F(SheetConversion, UnknownWrappingNamesTheColumn) {
    try {
        convert("id,name\n,<>\n1,2\n");
        FAIL();
    } catch (const GoogleSheetToJson::ConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid wrapper data for \"name\" field.");
    }
}

TEST_F(SheetConversion, ShortLineSkippedWithWarning) {
    std::string json = convert("a,b,c\n,,\n1,2,3\n4,5\n6,7,8\n");
    EXPECT_EQ(json, R"([{"a":1,"b":2,"c":3},{"a":6,"b":7,"c":8}])");
    EXPECT_EQ(eng::Debug::count("Invalid csv line, skipping."), 1u);
}

// CRLF must count as one break, otherwise extra lines would appear. The last line has no ending
// and is still returned.
TEST_F(SheetConversion, LineEndingsOfEveryKindSplitLines) {
    auto lines = conv.CsvToArray("a,b\r\nc,d\re,f\ng,h");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], (std::vector<std::string>{"g", "h"}));
}

// A text cell holding a line break, a quote or a backslash reads back
// exactly; none of them may spoil the rest of the table.
TEST_F(SheetConversion, TextCellsReadBackExactly) {
    // The backslashes are single in the sheet and mean nothing to CSV, but JSON needs them
    // escaped. The last row is there to show that the awkward cells before it did no harm.
    std::string csv =
        "ID,chinese\n\"\"\"\"\"\",\"\"\"\"\"\"\n"
        "\"#two_lines\",\"first\nsecond\"\n"
        "\"#quoted\",\"press \"\"OK\"\"\"\n"
        "\"#path\",\"C:\\data\\x\"\n"
        "\"#after\",\"still here\"\n";
    std::string json = convert(csv);
    // With exceptions off, a parse failure gives a discarded value, so the next line can stop the
    // test and print the faulty text.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json;
    ASSERT_EQ(doc.size(), 4u);
    EXPECT_EQ(doc[0]["chinese"], "first\nsecond");
    EXPECT_EQ(doc[1]["chinese"], "press \"OK\"");
    EXPECT_EQ(doc[2]["chinese"], "C:\\data\\x");
    EXPECT_EQ(doc[3]["chinese"], "still here");
}

// Everything from /edit up to the gid is replaced by the export query, and the gid itself is kept,
// with or without a question mark before the hash. A link without that part comes back unchanged.
TEST_F(SheetConversion, ExportLinkRewrite) {
    struct Case {
        const char* link;
        const char* exported;
    } cases[] = {
        {"https://docs.google.com/spreadsheets/d/DOC/edit#gid=42",
         "https://docs.google.com/spreadsheets/d/DOC/export?format=csv&gid=42"},
        {"https://host/d/DOC/edit?#gid=1", "https://host/d/DOC/export?format=csv&gid=1"},
        {"https://host/plain", "https://host/plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(GoogleSheetToJson::exportLink(c.link), c.exported) << c.link;
}

}  // namespace
