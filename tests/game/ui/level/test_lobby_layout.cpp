// The in-level lobby laid out at the phone shapes we ship for: no control or
// label covers another, and all of them are on the screen.
#include <string>
#include <vector>

#include "HudTest.h"
#include "game/ui/level/BossIcon.h"
#include "game/ui/level/CheckAttempt_shop.h"

namespace {

using test::HudTest;

class Lobby : public HudTest {
protected:
    eng::Rect rectOf(const std::string& path) const {
        eng::GameObject* g = ui(path);
        auto* rt = g ? dynamic_cast<eng::RectTransform*>(&g->transform()) : nullptr;
        return rt ? rt->screenRect() : eng::Rect{};
    }
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

TEST_F(Lobby, NothingOverlapsAtEachScreenShape) {
    struct Shape {
        int width, height;
    };
    const std::vector<std::string> elements = {
        "OPTIONS/SETTING_Button", "OPTIONS/RELOAD_Button", "LOBBY_window/Stars_bar", "LOBBY_window/Title",
        "LOBBY_window/Button_shop", "LOBBY_window/Button_weapon", "MONEY_count", "TOKEN_count", "KEYS",
        "SHOT_Button", "devPanel", "CROSS"};
    // 16:9, 19.5:9, 21:9 and 21:9 at phone resolution.
    for (Shape shape : {Shape{1280, 720}, Shape{1560, 720}, Shape{1680, 720}, Shape{2520, 1080}}) {
        for (int bar = 1; bar <= 3; ++bar) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " bar " + std::to_string(bar));
            eng::Screen::setSize(shape.width, shape.height);
            play({.contract = 2, .level = 5});
            const std::string barPath = "LOBBY_window/Contract_bar_" + std::to_string(bar);
            ASSERT_TRUE(ui(barPath)) << barPath;
            ui(barPath)->setActive(true);
            frames(1);
            std::vector<std::string> shownNow;
            for (const std::string& e : elements)
                if (shown(e)) shownNow.push_back(e);
            shownNow.push_back(barPath);
            ASSERT_GE(shownNow.size(), elements.size()) << "the level-5 lobby shows all of its elements";
            for (size_t i = 0; i < shownNow.size(); ++i) {
                const eng::Rect a = rectOf(shownNow[i]);
                EXPECT_GE(a.x, 0) << shownNow[i];
                EXPECT_GE(a.y, 0) << shownNow[i];
                EXPECT_LE(a.x + a.width, float(shape.width)) << shownNow[i];
                EXPECT_LE(a.y + a.height, float(shape.height)) << shownNow[i];
                for (size_t j = i + 1; j < shownNow.size(); ++j)
                    EXPECT_FALSE(overlap(a, rectOf(shownNow[j]))) << shownNow[i] << " covers " << shownNow[j];
            }
            nextCase();
        }
    }
}

TEST_F(Lobby, ContractBarsCarryTenSlotsAndTheBossPortrait) {
    play({.contract = 2, .level = 5});
    for (int bar = 1; bar <= 3; ++bar) {
        const std::string root = "LOBBY_window/Contract_bar_" + std::to_string(bar);
        SCOPED_TRACE(root);
        ASSERT_TRUE(ui(root));
        EXPECT_EQ(ui(root)->activeSelf(), bar == 2) << "the lobby shows the bar of the running contract only";
        EXPECT_TRUE(ui(root + "/Text") && ui(root + "/Text")->getComponent<eng::Text>());
        EXPECT_TRUE(ui(root + "/Boss_icon") && ui(root + "/Boss_icon")->getComponent<BossIcon>());
        for (int i = 1; i <= 10; ++i)
            for (const char* part : {"fon", "done", "icon_shop", "icon_race", "icon_fps"})
                EXPECT_TRUE(ui(root + "/Slot_" + std::to_string(i) + "/" + part)) << i << " " << part;
    }
}

TEST_F(Lobby, ShopBadgeShowsWhileASkinIsUnlockedButNotTaken) {
    struct Case {
        std::vector<int32_t> skins;
        bool badge;
    };
    for (const Case& c : {Case{{2, 0, 0, 0, 0, 0}, false}, Case{{2, 0, 1, 0, 0, 0}, true}, Case{{2, 2, 2, 2, 2, 2}, false}}) {
        SCOPED_TRACE(c.badge);
        play({.contract = 2, .level = 5, .skins = c.skins});
        EXPECT_EQ(shown("LOBBY_window/Button_shop/Attention_shop"), c.badge);
        nextCase();
    }
}

TEST_F(Lobby, ShopBadgeFollowsASkinUnlockedInTheLevel) {
    play({.contract = 2, .level = 5});
    ASSERT_FALSE(shown("LOBBY_window/Button_shop/Attention_shop"));
    gc->saveNewOpenSkinPers(3);
    ui("LOBBY_window/Button_shop/Attention_shop")->getComponent<CheckAttempt_shop>()->checkAttempt();
    EXPECT_TRUE(shown("LOBBY_window/Button_shop/Attention_shop"));
}

}  // namespace
