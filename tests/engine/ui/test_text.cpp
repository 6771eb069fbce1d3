#include "UiTest.h"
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
    EXPECT_NEAR(size.x, 160, 12);
    EXPECT_GT(size.y, 40);
    // Doubling the size doubles the width.
    EXPECT_NEAR(TextLayout::preferredSize(*font, "开始游戏", settings(80)).x, 2 * size.x, 4);
}

TEST_F(TextTest, TagsTakeNoRoomAndBoldTakesMore) {
    float plain = TextLayout::preferredSize(*font, "Kills 3", settings(30)).x;
    EXPECT_NEAR(TextLayout::preferredSize(*font, "<color=red>Kills</color> 3", settings(30)).x, plain, 0.01f);
    EXPECT_GT(TextLayout::preferredSize(*font, "<b>Kills 3</b>", settings(30)).x, plain);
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
    TextLayoutResult r = TextLayout::layout(*font, c.text, settings(20), {0, 0, c.width, 1000});
    EXPECT_EQ(r.lineWidths.size(), c.lines) << c.text;
    for (float w : r.lineWidths) EXPECT_LE(w, c.width + 0.5f) << c.text;
}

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
    for (size_t i = 3; i < px.size() && !any; i += 4) any = px[i] > 128;
    EXPECT_TRUE(any);
}

TEST_F(UiTest, TextKeepsItsStringWithoutAFont) {
    GameObject* root = build(canvasNode(
        "Canvas", 0, {uiNode("Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 30}, {{{"type", "Text"}, {"text", "金币 100"}}})}));
    EXPECT_EQ(root->findChild("Label")->getComponent<Text>()->text, "金币 100");
    EXPECT_EQ(Font::open("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(Debug::contains("is not a font"));
}

}  // namespace
}  // namespace test
