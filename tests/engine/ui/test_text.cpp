/*
 * Checks text from font measurement up to the mesh a Text component draws. The first tests call
 * the layout code directly with a font and settings; later ones build labels on a canvas and read
 * their font size, vertices or texture. The relayout cases and the atlas test guard the kept
 * layout: a label is drawn once, something changes, and the next mesh must reflect it. Tests that
 * need glyphs share a fixture that skips them when the default font is not found.
 */
#include "UiTest.h"
#include <cctype>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace eng;

namespace test {
namespace {

class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        font = Font::defaultFont();
        // A skip raised in SetUp keeps the test body from running, so the tests can dereference
        // the font without checking it.
        if (!font) GTEST_SKIP() << "no CJK font installed";
    }
    std::shared_ptr<Font> font;
    TextSettings settings(int size) {
        TextSettings s;
        s.fontSize = size;
        return s;
    }
};

TEST_F(TextTest, ChineseCharactersAreAboutOneEmWide) {
    Vec2 size = TextLayout::preferredSize(*font, "开始游戏", settings(40));
    // Four characters at 40 pixels give 160; the margin leaves room for fonts whose characters are
    // not exactly one em wide.
    EXPECT_NEAR(size.x, 160, 12);
    EXPECT_GT(size.y, 40);
    // Doubling the size doubles the width.
    EXPECT_NEAR(TextLayout::preferredSize(*font, "开始游戏", settings(80)).x, 2 * size.x, 4);
}

TEST_F(TextTest, TagsTakeNoRoomAndBoldTakesMore) {
    float plain = TextLayout::preferredSize(*font, "Kills 3", settings(30)).x;
    EXPECT_NEAR(TextLayout::preferredSize(*font, "<color=red>Kills</color> 3", settings(30)).x, plain, 0.01f);
    EXPECT_GT(TextLayout::preferredSize(*font, "<b>Kills 3</b>", settings(30)).x, plain);
    // Five of the seven characters are doubled in size, which has to widen the line by more than
    // half.
    EXPECT_GT(TextLayout::preferredSize(*font, "<size=60>Kills</size> 3", settings(30)).x, plain * 1.5f);
}

struct WrapCase {
    const char* text;
    float width;
    size_t lines;
};

class TextWrap : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrap, BreaksLinesToTheWidth) {
    const WrapCase& c = GetParam();
    // The rectangle is 1000 high, so width alone decides the breaks.
    TextLayoutResult r = TextLayout::layout(*font, c.text, settings(20), {0, 0, c.width, 1000});
    EXPECT_EQ(r.lineWidths.size(), c.lines) << c.text;
    for (float w : r.lineWidths) EXPECT_LE(w, c.width + 0.5f) << c.text;
}

// In the first case 90 / 20 leaves room for four characters of about 20 pixels, so eight
// characters take two lines. In the last one the width is ample and the newline alone makes the
// second line.
INSTANTIATE_TEST_SUITE_P(Cases, TextWrap,
                         ::testing::Values(WrapCase{"开始游戏开始游戏", 90, 2},   // CJK breaks between characters
                                           WrapCase{"开始游戏", 1000, 1},
                                           WrapCase{"one two three four", 80, 3},
                                           WrapCase{"first\nsecond", 1000, 2}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    TextSettings s = settings(20);
    Rect area{0, 0, 400, 200};
    s.alignment = TextAnchor::UpperLeft;
    TextLayoutResult left = TextLayout::layout(*font, "游戏", s, area);
    s.alignment = TextAnchor::LowerRight;
    TextLayoutResult right = TextLayout::layout(*font, "游戏", s, area);
    ASSERT_FALSE(left.glyphs.empty());
    ASSERT_FALSE(right.glyphs.empty());
    EXPECT_LT(left.glyphs[0].quad.x, 10);
    // y grows upwards, so text at the top of the 200-high area has a large y and text at the
    // bottom a small one.
    EXPECT_GT(left.glyphs[0].quad.y, 150);
    EXPECT_GT(right.glyphs.back().quad.max().x, 380);
    EXPECT_LT(right.glyphs.back().quad.y, 30);
}

TEST_F(TextTest, BestFitShrinksLongTextUntilItFits) {
    GameObject* root = build(canvasNode(
        "Canvas", 0,
        {uiNode("Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {120, 40},
                {{{"type", "Text"}, {"text", "开始游戏开始游戏"}, {"fontSize", 40}, {"resizeTextForBestFit", true},
                  {"resizeTextMinSize", 8}, {"resizeTextMaxSize", 40}}})}));
    auto* text = root->findChild("Label")->getComponent<Text>();
    int size = text->drawnFontSize();
    // At size 40 about three characters fit into a width of 120, so the eight would need three
    // lines in a height of 40. The text has to shrink, but not below its minimum of 8.
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 8);
    EXPECT_TRUE(text->currentLayout().fits);
}

TEST_F(TextTest, TextDrawsGlyphsFromTheAtlasIntoItsRectangle) {
    GameObject* root = build(canvasNode(
        "Canvas", 0,
        {uiNode("Label", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 60},
                {{{"type", "Text"}, {"text", "开始"}, {"fontSize", 40}, {"alignment", "MiddleCenter"}}})}));
    auto* text = root->findChild("Label")->getComponent<Text>();
    std::vector<Vertex2D> mesh;
    text->buildMesh(mesh);
    ASSERT_EQ(mesh.size(), 12u);  // two glyph quads
    for (const Vertex2D& v : mesh) {
        EXPECT_GE(v.position.x, 100);
        EXPECT_LE(v.position.x, 400);
        EXPECT_GE(v.position.y, 100);
        EXPECT_LE(v.position.y, 160);
    }
    EXPECT_EQ(text->mainTexture(), font->atlas());
    // Some coverage was written into the atlas.
    const auto& px = font->atlas()->pixels();
    bool any = false;
    // Pixels are four bytes each; starting at byte 3 looks at the alpha of each one.
    for (size_t i = 3; i < px.size() && !any; i += 4) any = px[i] > 128;
    EXPECT_TRUE(any);
}

// A text lays itself out once and keeps the result while nothing changes;
// after any change its mesh is the one a text made with the new values gets.
struct TextChange {
    const char* what;
    // A plain function pointer, which lambdas without captures convert to. It takes the label as
    // an argument because the same change is applied to two labels.
    void (*apply)(GameObject& label);
};

class TextRelayout : public TextTest, public ::testing::WithParamInterface<TextChange> {
protected:
    // Called twice in a test, so the label built first must stay alive beside the second. The
    // CanvasGroup sits on the label itself for the fade case to change.
    GameObject* label() {
        GameObject* root = build(canvasNode(
            "Canvas", 0,
            {uiNode("Label", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 120},
                    {{{"type", "Text"}, {"text", "开始 <b>游戏</b>"}, {"fontSize", 30}}, {{"type", "CanvasGroup"}}})}));
        return root->findChild("Label");
    }
    static std::vector<Vertex2D> mesh(GameObject& label) {
        std::vector<Vertex2D> out;
        label.getComponent<Text>()->buildMesh(out);
        return out;
    }
    // ASSERT_EQ returns from the function it stands in, which must therefore return void. It stops
    // the loop from reading past the shorter mesh, but the calling test goes on.
    static void expectSame(const std::vector<Vertex2D>& a, const std::vector<Vertex2D>& b, const char* what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].position, b[i].position) << what << " vertex " << i;
            EXPECT_EQ(a[i].uv, b[i].uv) << what << " vertex " << i;
            EXPECT_EQ(a[i].color, b[i].color) << what << " vertex " << i;
        }
    }
};

TEST_P(TextRelayout, FollowsTheChange) {
    GameObject* drawn = label();
    // Drawing before the change matters: it makes the label lay itself out, so that there is an
    // old result that could wrongly be kept. The second draw shows that reusing it gives the same
    // vertices.
    const std::vector<Vertex2D> before = mesh(*drawn);
    ASSERT_FALSE(before.empty());
    expectSame(mesh(*drawn), before, "drawn again unchanged");
    GetParam().apply(*drawn);
    // The fresh label gets the change before its first draw, so its mesh cannot come from an
    // earlier layout.
    GameObject* fresh = label();
    GetParam().apply(*fresh);
    expectSame(mesh(*drawn), mesh(*fresh), GetParam().what);
}

// The changes are plain assignments with no call to announce them, so the label has to notice the
// new values when it is next drawn. Fade changes another component and rectangle changes the
// transform, so looking at the text's own fields is not enough.
INSTANTIATE_TEST_SUITE_P(
    Changes, TextRelayout,
    ::testing::Values(
        TextChange{"string", [](GameObject& l) { l.getComponent<Text>()->text = "金币 100"; }},
        TextChange{"size", [](GameObject& l) { l.getComponent<Text>()->fontSize = 44; }},
        TextChange{"colour", [](GameObject& l) { l.getComponent<Text>()->color = Color{1, 0, 0, 1}; }},
        TextChange{"alignment", [](GameObject& l) { l.getComponent<Text>()->alignment = TextAnchor::LowerRight; }},
        TextChange{"rich text off", [](GameObject& l) { l.getComponent<Text>()->supportRichText = false; }},
        TextChange{"best fit", [](GameObject& l) {
                       auto* t = l.getComponent<Text>();
                       t->fontSize = 90;
                       t->resizeTextForBestFit = true;
                       t->resizeTextMaxSize = 90;
                   }},
        TextChange{"fade", [](GameObject& l) { l.getComponent<CanvasGroup>()->alpha = 0.25f; }},
        TextChange{"rectangle", [](GameObject& l) {
                       // The cast to a reference throws if the label's transform is not a
                       // RectTransform, rather than letting the case pass unchanged.
                       dynamic_cast<RectTransform&>(l.transform()).sizeDelta = {60, 200};
                   }}),
    [](const ::testing::TestParamInfo<TextChange>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "rich text off" becomes
        // "rich_text_off". The cast is needed because isalnum is undefined for negative char
        // values.
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Glyphs new to the font can grow its atlas, which moves every glyph's v:
// a text laid out before takes the new coordinates.
TEST_F(TextTest, ATextLaidOutBeforeTheAtlasGrewTakesTheNewCoordinates) {
    GameObject* root = build(canvasNode(
        "Canvas", 0,
        {uiNode("Label", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 60}, {{{"type", "Text"}, {"text", "开始"}, {"fontSize", 40}}})}));
    auto* text = root->findChild("Label")->getComponent<Text>();
    std::vector<Vertex2D> first;
    text->buildMesh(first);
    ASSERT_FALSE(first.empty());
    // The number is copied now, as the atlas is about to change.
    const int height = font->atlas()->height();
    const char32_t big[] = U"龍鳳龜麟虎豹熊獅鷹鶴鯨鯊鵬鸞麒驥";
    // Tries up to eight sizes, 200 to 256, since a glyph at a new size needs its own room in the
    // atlas. The height is looked at between sizes, so the atlas may grow more than once within
    // one; the scale below uses the height actually reached.
    for (int size = 200; font->atlas()->height() == height && size <= 256; size += 8)
        for (const char32_t* c = big; *c; ++c) font->glyph(*c, size, false);
    ASSERT_GT(font->atlas()->height(), height) << "the atlas did not grow";
    std::vector<Vertex2D> after;
    text->buildMesh(after);
    ASSERT_EQ(after.size(), first.size());
    // A glyph keeps its pixel row while v is that row divided by the height. If the height went
    // from 512 to 1024, a v of 0.5 would become 0.25.
    const float scale = float(height) / float(font->atlas()->height());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_FLOAT_EQ(after[i].uv.y, first[i].uv.y * scale) << i;
}

// Uses the plain UI fixture, so it also runs where no font is installed. Opening a missing font
// file gives null and leaves a message in the log.
TEST_F(UiTest, TextKeepsItsStringWithoutAFont) {
    GameObject* root = build(canvasNode(
        "Canvas", 0, {uiNode("Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 30}, {{{"type", "Text"}, {"text", "金币 100"}}})}));
    EXPECT_EQ(root->findChild("Label")->getComponent<Text>()->text, "金币 100");
    EXPECT_EQ(Font::open("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(Debug::contains("is not a font"));
}

}  // namespace
}  // namespace test
