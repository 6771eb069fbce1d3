// The win windows on the real HUD: the reward figures, the payment saved
// before the count-up, the gun-level multiplier, the boss cards and the skin box.
#include "HudTest.h"
#include "engine/ui/Image.h"
#include "game/core/StaticFunction.h"
#include "game/ui/level/VicrotyUIBoss.h"
#include "game/ui/level/VicrotyUIFPS.h"
#include "game/ui/level/VicrotyUIStartnart.h"
#include "game/ui/level/VictoryUI.h"
#include "game/ui/level/MoneyCountUp.h"

namespace {

using test::HudTest;

// Wins a level and opens a chosen win window on the real HUD. openWindow() first tells the HUD
// which window to use, then win() raises the bandits' deaths and asks for the window. Tests read
// the figures from the window's component and its texts, tap its buttons, and compare the result
// with the saved record.
class Victory : public HudTest {
protected:
    // Kills everything; the controller advances and the window opens.
    void win() {
        for (auto* b : bandits) b->dead.raise();
        hud->winUI();
        // One second covers the delay the HUD keeps before it opens a win window.
        seconds(1.0f);
    }
    void openWindow(const std::string& name) {
        // The window has to be chosen before win(), since the HUD opens whatever is set at that
        // time.
        hud->winWindows = ui(name);
        win();
        // A failed ASSERT leaves only this helper, not the test that called it, so the window's
        // name is added to the message.
        ASSERT_TRUE(shown(name)) << name;
        frames(1);  // the window starts with its first frame
    }
};

// The total is the level reward of 100 plus kill less penalty: 100 + 120 - 50 = 170 with one dead
// civilian, 100 + 120 - 200 = 20 with four.
struct SniperCase {
    int civilians;
    int kill, penalty, total;
    float civilStarFill;
};

TEST_F(Victory, SniperRewardAndStars) {
    for (SniperCase c : {SniperCase{1, 120, 50, 170, 0.5f}, SniperCase{4, 120, 200, 20, 1.0f}}) {
        SCOPED_TRACE(c.civilians);
        play({.contract = 1, .level = 2, .bandits = 8, .civilians = c.civilians, .moneyPerk = 1.5f, .money = 1000});
        // The civilians die before the window opens, so that their penalty is part of the figures
        // it shows.
        for (auto* civ : civilians) civ->dead.raise();
        openWindow("VICTORY_window");
        auto* w = ui("VICTORY_window")->getComponent<VicrotyUIStartnart>();
        EXPECT_EQ(w->lvlReward, 100);
        EXPECT_EQ(w->killReward, c.kill);
        EXPECT_EQ(w->civilReward, c.penalty);
        EXPECT_EQ(w->totalReward, c.total);
        EXPECT_EQ(w->lvlStar, 1);
        EXPECT_EQ(text("VICTORY_window/rew_4/Reward_Text"), "+" + std::to_string(c.total));
        EXPECT_EQ(text("VICTORY_window/rew_3/Reward_Text"), "-" + std::to_string(c.penalty));
        EXPECT_FLOAT_EQ(ui("VICTORY_window/rew_3/Star")->getComponent<eng::Image>()->fillAmount, c.civilStarFill);

        seconds(3.0f);  // the window's animation, then the skin box fills
        tap("VICTORY_window/CLAIM_Button");
        EXPECT_EQ(SaveFile::read().money, 1000 + c.total) << "saved before the count-up ends";
        // Right after the press the file already holds the new sum while the counter on screen is
        // still climbing. Leaving during the animation therefore costs the player nothing.
        EXPECT_NE(text("MONEY_count/Money_count_Text"), std::to_string(1000 + c.total));
        // One frame more than the count-up lasts, after which the text must have caught up with
        // the file.
        frames(MoneyCountUp::Frames + 1);
        EXPECT_EQ(text("MONEY_count/Money_count_Text"), std::to_string(1000 + c.total));
        tap("VICTORY_window/CLAIM_Button");
        EXPECT_EQ(SaveFile::read().money, 1000 + c.total) << "a second press pays nothing";

        eng::World::get().reset();
        // Both lists point into the world that was just reset and are emptied before the next case
        // fills the level again.
        bandits.clear();
        civilians.clear();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("start"));
        eng::instantiate(*eng::Resources::loadPrefab("prefab/Engine/AllLevelGuilder"));
    }
}

TEST_F(Victory, GunLevelMultiplierFollowsTheNeedle) {
    play({.contract = 2, .level = 7, .bandits = 2, .money = 0, .gun = true});
    openWindow("VICTORY_FPS_window");
    auto* w = ui("VICTORY_FPS_window")->getComponent<VicrotyUIFPS>();
    ASSERT_EQ(w->lvlReward, 100);
    // The multiplier is set by hand so the result does not depend on where the moving needle
    // stands: 3 times the level reward of 100 gives 300.
    w->setXX(3);
    EXPECT_EQ(text("VICTORY_FPS_window/NEXT_Button/Text"), "+300");
    EXPECT_EQ(text("VICTORY_FPS_window/CLAIM_NO_AD_Button/Text"), "不了,谢谢!");

    tap("VICTORY_FPS_window/NEXT_Button");  // developer build: the ad completes at once
    EXPECT_EQ(SaveFile::read().money, 300);
    // The save is checked at once, the counter only after the count-up has had time to finish.
    frames(40);
    EXPECT_EQ(text("MONEY_count/Money_count_Text"), "300");
}

TEST_F(Victory, GunLevelPlainButtonPaysTheLevelReward) {
    play({.contract = 2, .level = 7, .bandits = 2, .money = 0, .gun = true});
    openWindow("VICTORY_FPS_window");
    // The multiplier is set to 3 here as well, so a plain button that wrongly used it would pay
    // 300 and not 100.
    ui("VICTORY_FPS_window")->getComponent<VicrotyUIFPS>()->setXX(3);
    tap("VICTORY_FPS_window/CLAIM_NO_AD_Button");
    EXPECT_EQ(SaveFile::read().money, 100);
}

TEST_F(Victory, BossOfContractEightLoopsTheNextCardToContractThree) {
    // Global level 71 is contract 8's boss.
    play({.contract = 8, .level = 71, .bandits = 1});
    gc->setBoss();  // the boss announces itself; the HUD switches its win window
    ASSERT_TRUE(gc->IsBossLevel());
    // Checked before openWindow() sets the same window by hand; afterwards it would prove nothing
    // about setBoss().
    EXPECT_EQ(hud->currentWinWindow(), ui("VICTORY_BOSS_window"));
    openWindow("VICTORY_BOSS_window");
    // "CONTRACT #8" in the table's Chinese.
    EXPECT_EQ(text("VICTORY_BOSS_window/Header_3"), "合同 8");
    auto* w = ui("VICTORY_BOSS_window")->getComponent<VicrotyUIBoss>();
    EXPECT_EQ(w->_contract, 8);
    EXPECT_EQ(text("VICTORY_BOSS_window/Card (1)/NAME_Text"), "马洛");
    EXPECT_EQ(text("VICTORY_BOSS_window/Card (2)/NAME_Text"), "伊万");
    EXPECT_EQ(text("VICTORY_BOSS_window/Card (2)/REWARD_Text"), "1003");
    // Switches the contract directly, without playing the opening: the header goes on from 8 to 9,
    // although the card for the next contract has looped back.
    w->swichContract();
    EXPECT_EQ(text("VICTORY_BOSS_window/Header_3"), "合同 9");
}

TEST_F(Victory, TheBossWindowOpensOncePaysOnceAndSwitchesTheContract) {
    play({.contract = 1, .level = 4, .bandits = 1, .money = 0});
    gc->setBoss();
    openWindow("VICTORY_BOSS_window");
    auto* w = ui("VICTORY_BOSS_window")->getComponent<VicrotyUIBoss>();
    // A reward of 0 would make the later comparison with the saved money pass without any payment.
    ASSERT_GT(w->_lvlReward, 0);
    EXPECT_EQ(text("VICTORY_BOSS_window/Header_3"), "合同 1");
    // However often a player taps it, the window opens once and pays once.
    for (int i = 0; i < 3; ++i) {
        tap("VICTORY_BOSS_window/OPEN_Button");
        frames(20);
    }
    // Lets the rest of the opening play out, since the header changes only at its end.
    frames(180);
    EXPECT_EQ(SaveFile::read().money, w->_lvlReward);
    EXPECT_EQ(text("VICTORY_BOSS_window/Header_3"), "合同 2") << "the opening ends on the new contract";
}

TEST_F(Victory, BossEventsNameTheNewContract) {
    // The lookup is called on the class itself, so no level or window is needed here.
    EXPECT_EQ(VicrotyUIBoss::contractEvent(2), "ad_plaque_mediation_load");
    EXPECT_EQ(VicrotyUIBoss::contractEvent(8), "um_plus_game_level");
    EXPECT_EQ(VicrotyUIBoss::contractEvent(9), "");
}

// The percentages are the box's fill before and after the won level. Level 3 goes from 66, two
// thirds cut to a whole number, to 100 and opens the box; level 4 starts a new group at 0 and
// reaches 20, which does not.
struct BoxCase {
    int wonLevel;
    int startPercent, endPercent;
    bool opens;
};

TEST_F(Victory, SkinBoxFillsAndOpensAtTheEndOfItsGroup) {
    // Level 30 is past the box's table: nothing fills.
    for (BoxCase c : {BoxCase{3, 66, 100, true}, BoxCase{4, 0, 20, false}, BoxCase{30, 0, 0, false}}) {
        SCOPED_TRACE(c.wonLevel);
        play({.contract = 1, .level = c.wonLevel, .bandits = 1});
        openWindow("VICTORY_window");
        auto* box = ui("VICTORY_window")->getComponent<VictoryUI>();
        auto* bar = ui("VICTORY_window/Icons/Bar/Progress_Bar")->getComponent<eng::Image>();
        EXPECT_FLOAT_EQ(bar->fillAmount, float(c.startPercent) / 100.0f);
        EXPECT_EQ(text("VICTORY_window/Icons/Percent"), std::to_string(c.startPercent) + "%");

        EXPECT_FALSE(ui("VICTORY_window/CLAIM_Button")->activeSelf()) << "no way on while the box may still fill";
        // Called by hand in place of waiting for the window's animation to end. It starts the
        // filling, and the 120 frames after it let that finish.
        box->animEnd();
        frames(120);
        EXPECT_EQ(text("VICTORY_window/Icons/Percent"), std::to_string(c.endPercent) + "%");
        EXPECT_TRUE(ui("VICTORY_window/CLAIM_Button")->activeSelf()) << "the box is done: the window leads on";
        EXPECT_EQ(box->isOpening, c.opens);
        EXPECT_EQ(ui("VICTORY_window/SkinBox")->activeSelf(), c.opens);
        // The list is optional in the save, so a record without one is read as an empty list.
        const auto skins = SaveFile::read().openSkinPers.value_or(std::vector<int32_t>{});
        if (c.opens) {
            // The size is asserted first because the next check reads index 1, which would be out
            // of range in a shorter list.
            ASSERT_GT(skins.size(), 1u);
            EXPECT_EQ(skins[1], 1) << "level skin 1 unlocked, not yet taken";
        }
        eng::World::get().reset();
        bandits.clear();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("start"));
        eng::instantiate(*eng::Resources::loadPrefab("prefab/Engine/AllLevelGuilder"));
    }
}

}  // namespace
