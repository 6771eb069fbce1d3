// Links in rich text: the markup, where they are laid out, and a tap on the
// shipped user agreement opening the page under the finger.
#include <gtest/gtest.h>

#include "engine/core/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/UiTap.h"

namespace {

// Checks link markup at both ends: the parser turns tagged text into runs that carry a link id,
// and a tap on the laid-out agreement is followed to the page it opens. The fixture loads the
// shipped prefab with URL opening switched off, so a tap only adds to a recorded list. Box and
// glyph positions come from the text's own layout and must be mapped to the screen before a finger
// can land on them.
TEST(RichTextLinks, SpansCarryTheirIdAndBadTagsStayLiteral) {
    auto runs = eng::RichText::parse(R"(read <link="https://a.cn/x">the <b>terms</b></link> now)");
    // The runs are "read ", "the ", "terms" and " now": the bold tag splits the link in two, and
    // both halves keep its id.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].link, "");
    EXPECT_EQ(runs[1].link, "https://a.cn/x");
    EXPECT_EQ(runs[2].link, "https://a.cn/x");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[3].link, "");
    EXPECT_EQ(eng::RichText::strip(R"(<link="">x</link>)"), R"(<link="">x</link>)");
    EXPECT_EQ(eng::RichText::strip("a</link>b"), "a</link>b");
    EXPECT_EQ(eng::RichText::strip("<link=id>x</link>"), "x");
}

class AgreementLinkTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        eng::Platform::setOpenUrlEnabled(false);  // record, open nothing
        eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/UI/UserInfo");
        ASSERT_TRUE(prefab);
        root = eng::instantiate(*prefab);
        frames(2);
        body = root->findChild("UserPanel/Panel/Body");
        root->findChild("UserPanel")->setActive(true);
        // This frame runs with the panel active, before a test reads the layout or taps.
        frames(1);
    }
    // The screen position of a point in the text's own units.
    eng::Vec2 toScreen(const eng::Vec2& local) const {
        auto* rt = dynamic_cast<eng::RectTransform*>(&body->transform());
        eng::Rect r = rt->rect(), s = rt->screenRect();
        // Takes the offset inside the local rect and scales it to the screen rect. With a local
        // rect at x -100, 200 wide, and a screen rect at x 300, 400 wide, local 0 lands on 300 +
        // 100 * 400 / 200 = 500.
        return {s.x + (local.x - r.x) * s.width / r.width, s.y + (local.y - r.y) * s.height / r.height};
    }
    void tapAt(eng::Vec2 p) {
        eng::Input::pressTouch(0, p);
        frames(1);
        eng::Input::releaseTouch(0);
        frames(1);
    }
    eng::GameObject* root = nullptr;
    eng::GameObject* body = nullptr;
};

TEST_F(AgreementLinkTest, ATapOnALinkOpensItsPageAndATapBesideItNothing) {
    ASSERT_TRUE(body);
    eng::TextLayoutResult layout = body->getComponent<eng::Text>()->currentLayout();
    ASSERT_EQ(layout.links.size(), 2u);
    ASSERT_FALSE(layout.linkBoxes.empty());
    // The list of opened pages is static and may already hold entries, so the test counts from
    // here.
    size_t before = eng::Platform::openedUrls().size();
    tapAt(toScreen(layout.linkBoxes.front().box.center()));
    ASSERT_EQ(eng::Platform::openedUrls().size(), before + 1);
    EXPECT_EQ(eng::Platform::openedUrls().back(), layout.links[size_t(layout.linkBoxes.front().link)]);
    // The first line's first character is no link.
    tapAt(toScreen(layout.glyphs.front().quad.center()));
    EXPECT_EQ(eng::Platform::openedUrls().size(), before + 1);
}

}  // namespace
