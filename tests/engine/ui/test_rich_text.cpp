/*
 * Checks how marked-up text is split into styled runs, and the UTF-8 conversion beneath it. A
 * table pairs an input string with the runs expected from the parser; run text is encoded back to
 * UTF-8 so that it can be compared with the literals. A tag that is unknown, malformed or
 * unmatched has to survive as plain text. Separate tests cover very long inputs, links, stripping
 * and broken bytes.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace eng;

namespace test {
namespace {

// A size of 0 means that no size tag applies to the run.
struct RunSpec {
    std::string text;
    bool bold;
    int size;
    bool hasColor;
    Color color;
};

struct RichCase {
    const char* what;
    std::string input;
    std::vector<RunSpec> runs;
};

class RichTextParse : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextParse, SplitsIntoStyledRuns) {
    const RichCase& c = GetParam();
    auto runs = RichText::parse(c.input);
    // A wrong run count has to end the test here, since the loop indexes both lists with the same
    // i.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(RichText::encodeUtf8(runs[i].text), c.runs[i].text) << c.what << " run " << i;
        EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.what << " run " << i;
        EXPECT_EQ(runs[i].size, c.runs[i].size) << c.what << " run " << i;
        EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor) << c.what << " run " << i;
        if (c.runs[i].hasColor) {
            EXPECT_EQ(runs[i].color, c.runs[i].color) << c.what << " run " << i;
        }
    }
}

// In runs without a colour tag this only fills the field: the colour is compared just where
// hasColor is expected.
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};

// With "<<<<b>x</b>" the first three brackets become text and the fourth opens the tag, giving the
// runs "<<<" and a bold "x". When an inner colour closes, the text after it returns to the outer
// colour, not to the default.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    ::testing::Values(
        RichCase{"plain", "开始游戏", {{"开始游戏", false, 0, false, kWhite}}},
        RichCase{"bold in the middle", "a<b>b</b>c", {{"a", false, 0, false, kWhite}, {"b", true, 0, false, kWhite}, {"c", false, 0, false, kWhite}}},
        RichCase{"hex colour", "<color=#FF0000>红</color>", {{"红", false, 0, true, kRed}}},
        RichCase{"named colour", "<color=red>x</color>y", {{"x", false, 0, true, kRed}, {"y", false, 0, false, kWhite}}},
        RichCase{"hex with alpha", "<color=#FF000080>x</color>", {{"x", false, 0, true, Color{1, 0, 0, 128 / 255.0f}}}},
        RichCase{"nested size and bold", "<size=30><b>A</b>B</size>", {{"A", true, 30, false, kWhite}, {"B", false, 30, false, kWhite}}},
        RichCase{"nested colours restore the outer one", "<color=red>a<color=#00FF00>b</color>c</color>",
                 {{"a", false, 0, true, kRed}, {"b", false, 0, true, Color{0, 1, 0, 1}}, {"c", false, 0, true, kRed}}},
        RichCase{"unknown tag stays literal", "<i>x</i>", {{"<i>x</i>", false, 0, false, kWhite}}},
        RichCase{"unmatched close stays literal", "a</b>", {{"a</b>", false, 0, false, kWhite}}},
        RichCase{"bad colour stays literal", "<color=nope>x", {{"<color=nope>x", false, 0, false, kWhite}}},
        RichCase{"bad size stays literal", "<size=-3>x", {{"<size=-3>x", false, 0, false, kWhite}}},
        RichCase{"unclosed bracket", "5 < 6", {{"5 < 6", false, 0, false, kWhite}}},
        RichCase{"unclosed open tag runs to the end", "<b>bold", {{"bold", true, 0, false, kWhite}}},
        RichCase{"many opening brackets before a tag", "<<<<b>x</b>", {{"<<<", false, 0, false, kWhite}, {"x", true, 0, false, kWhite}}},
        RichCase{"a bracket far from its close is text", "<" + std::string(300, 'x') + ">y",
                 {{"<" + std::string(300, 'x') + ">y", false, 0, false, kWhite}}},
        RichCase{"quoted colour name", "<color=\"red\">x</color>", {{"x", false, 0, true, kRed}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RichTextParse, ATextOfOpeningBracketsStaysText) {
    // None of these brackets has a close until the final tag. A parser that searched from every
    // one to the end of the string would take about 80000 * 80000 / 2 = 3.2 billion steps.
    const std::string text(80000, '<');
    auto runs = RichText::parse(text + "<b>end</b>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text.size(), text.size());
    EXPECT_TRUE(runs[1].bold);
}

TEST(RichTextParse, ALinkWithALongAddressIsStillATag) {
    // The whole opening tag comes to 185 characters, so a limit on tag length must leave room for
    // it. The quotes are not part of the link the run reports.
    const std::string address = "https://www.orvik.cn/" + std::string(150, 'p') + ".html";
    auto runs = RichText::parse("<link=\"" + address + "\">协议</link>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].link, address);
    EXPECT_EQ(RichText::encodeUtf8(runs[0].text), "协议");
}

TEST(RichTextStrip, RemovesOnlyRecognisedTags) {
    EXPECT_EQ(RichText::strip("<b>击杀</b> <color=red>3</color>/<i>5</i>"), "击杀 3/<i>5</i>");
}

TEST(RichTextUtf8, BrokenBytesBecomeReplacementsAndTheRestSurvives) {
    // The literal is split because a hex escape takes in every hex digit that follows, and 'b' is
    // one. The lead byte announces three bytes but 'b' cannot continue the sequence, so the two
    // stray bytes take a place each and 'b' is kept: four in all.
    std::u32string s = RichText::decodeUtf8(std::string("a\xE5\xBC") + "b");  // a truncated 3-byte sequence
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], U'a');
    EXPECT_EQ(s[1], char32_t(0xFFFD));
    EXPECT_EQ(s.back(), U'b');
    EXPECT_EQ(RichText::encodeUtf8(RichText::decodeUtf8("狙击手 ok")), "狙击手 ok");
}

}  // namespace
}  // namespace test
