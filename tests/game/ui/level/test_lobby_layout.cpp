// The in-level lobby laid out at the phone shapes we ship for: no control or
// label covers another, and all of them are on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "HudTest.h"
#include "game/ui/level/BossIcon.h"
#include "game/ui/level/CheckAttempt_shop.h"

namespace {

using test::HudTest;

// Plays stored records through the HUD fixture and checks what the lobby then shows: where its
// elements lie at several screen sizes, which contract bar is up with which marks, and when the
// shop badge lights. Each test sets its state through the record given to play, then looks HUD
// objects up by path. Tests that run several cases call nextCase after each one, because play
// builds a whole new level and HUD and adds to the enemy lists.
class Lobby : public HudTest {
protected:
    eng::Rect rectOf(const std::string& path) const {
        eng::GameObject* g = ui(path);
        // A missing element gives an empty rect at the origin, which would pass the bounds and
        // overlap checks unnoticed. Paths must therefore be known to exist before they are
        // measured.
        auto* rt = g ? dynamic_cast<eng::RectTransform*>(&g->transform()) : nullptr;
        return rt ? rt->screenRect() : eng::Rect{};
    }
    static bool overlap(const eng::Rect& a, const eng::Rect& b) {
        // Strict comparisons let neighbours share an edge: a box from 0 to 10 and one from 10 to
        // 20 do not overlap, since 10 < 10 is false.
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
            // The size is set before play, so the HUD is created and laid out at this shape and
            // not at the 1280x720 from SetUp.
            eng::Screen::setSize(shape.width, shape.height);
            play({.contract = 2, .level = 5});
            const std::string barPath = "LOBBY_window/Contract_bar_" + std::to_string(bar);
            ASSERT_TRUE(ui(barPath)) << barPath;
            // Contract 2 brings up bar 2 by itself. The other bars are switched on by hand so that
            // each gets measured; bar 2 then stays active too, but only the bar under test joins
            // the list.
            ui(barPath)->setActive(true);
            frames(1);
            std::vector<std::string> shownNow;
            // Elements that are hidden in this state are left out, as their rects cover nothing on
            // the screen.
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
                // Starting after i compares each pair once and never an element with itself.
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
        // Only the presence of the parts is checked here, so this holds for the two hidden bars as
        // well. Which parts are visible depends on the record.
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
    // State 1 is the one that raises the badge; 0 and 2 leave it off, whether mixed or all 2. The
    // other record fields keep defaults with no tokens and no won hero, so the heroes cannot light
    // the same badge.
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
    // The badge is not active in the hierarchy at this point, so the check has to work on a hidden
    // object. It is called directly, without waiting for a frame.
    ui("LOBBY_window/Button_shop/Attention_shop")->getComponent<CheckAttempt_shop>()->checkAttempt();
    EXPECT_TRUE(shown("LOBBY_window/Button_shop/Attention_shop"));
}

TEST_F(Lobby, ContractBarMarksTheDoneLevelsInTheLastSlots) {
    struct Case {
        int contract, level;
        int bar;
        const char* title;
        std::vector<int> done;    // slots with the done mark
        int firstWithBackground;  // slots before it have no background
        std::vector<std::pair<int, const char*>> icons;
    };
    // Levels fill a bar from the right, so a shorter contract leaves its first slots bare.
    // Contract 2 has seven levels in slots 4 to 10, and at level 6 its first two, slots 4 and 5,
    // are done. The icons follow the fixture's price table: "-1" gives icon_shop, "100f" icon_fps
    // and "100r" icon_race. For contract 2, lvl_2, lvl_4 and lvl_6 therefore land in slots 5, 7
    // and 9.
    const std::vector<Case> cases = {
        {1, 3, 1, "CONTRACT 1", {7, 8, 9}, 7, {}},
        {2, 6, 2, "CONTRACT 2", {4, 5}, 4, {{5, "icon_shop"}, {7, "icon_fps"}, {9, "icon_shop"}}},
        // The ninth contract plays the third again: the third bar, the running number.
        {9, 73, 3, "CONTRACT 9", {1, 2}, 1, {{2, "icon_shop"}, {4, "icon_fps"}, {6, "icon_race"}, {8, "icon_shop"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        play({.contract = c.contract, .level = c.level});
        const std::string bar = "LOBBY_window/Contract_bar_" + std::to_string(c.bar);
        ASSERT_TRUE(shown(bar));
        EXPECT_EQ(text(bar + "/Text"), c.title);
        for (int slot = 1; slot <= 10; ++slot) {
            const std::string at = bar + "/Slot_" + std::to_string(slot);
            const bool done = std::find(c.done.begin(), c.done.end(), slot) != c.done.end();
            EXPECT_EQ(shown(at + "/done"), done) << slot;
            // A slot can have a background without a done mark, as the current and coming levels
            // do, so the two are checked separately.
            EXPECT_EQ(shown(at + "/fon"), slot >= c.firstWithBackground) << slot;
            for (const char* icon : {"icon_shop", "icon_race", "icon_fps"}) {
                bool expected = false;
                // The name becomes a std::string so that the text is compared and not two
                // pointers. Icons not listed for a slot must be hidden.
                for (const auto& [s, name] : c.icons) expected = expected || (s == slot && std::string(name) == icon);
                EXPECT_EQ(shown(at + "/" + icon), expected) << slot << " " << icon;
            }
        }
        nextCase();
    }
}

TEST_F(Lobby, HeroBadgeShowsWhenAHeroCanBeRaisedOrANewOneWaits) {
    struct Case {
        const char* what;
        int token;
        std::string newHero;
        std::vector<std::string> won;
        std::string firstHero;
        bool badge;
    };
    const std::string level1 = "H_1,1,1,[open|close|close],[close|close|close|close|close|close]";
    const std::string top = "H_1,20,3,[open|open|open],[prk_health|prk_reload|prk_armor_s|prk_bullet|prk_hdHunter|prk_armor_b]";
    const std::vector<std::string> none(5);
    // Each case isolates one cause. The just-won hero has no tokens, so only the waiting name can
    // light the badge. The last three use a first hero with nothing left to buy, so with 9 and 8
    // tokens the answer rests on the price of H_3, which 9 meets and 8 does not.
    const std::vector<Case> cases = {
        {"no tokens", 0, "", none, level1, false},
        {"the first level's price", 5, "", none, level1, true},
        {"a hero just won", 0, "H_3", {"H_3", "", "", "", ""}, level1, true},
        {"a won hero is affordable", 9, "", {"H_3", "", "", "", ""}, top, true},
        {"a won hero costs more", 8, "", {"H_3", "", "", "", ""}, top, false},
        {"a hero at the top has nothing to buy", 100, "", none, top, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Skins stay at their default, which lights no badge, so the result comes from the hero
        // fields alone.
        play({.contract = 2, .level = 5, .token = c.token, .newHeroAttempt = c.newHero, .wonHeroes = c.won,
              .firstHero = c.firstHero});
        EXPECT_EQ(shown("LOBBY_window/Button_shop/Attention_shop"), c.badge);
        nextCase();
    }
}

}  // namespace
