// A lost level on the real HUD: the contract map, the replay after a
// rewarded ad and the restart of the contract, both through the fader.
#include "HudTest.h"
#include <algorithm>

#include "engine/core/SceneManager.h"
#include "game/core/LevelLoaderFader.h"
#include "game/ui/level/LoseUI.h"

namespace {

using test::HudTest;

// Drives a lost level through the real HUD and watches which scene comes next. The fixture listens
// to the scene manager and records the name of each loaded scene in loads_, so a test can tell a
// reload of the same level from a restart of the contract. The usual order is play(), lose(), a
// tap on a window button, then loadedScene(), which steps frames until the fader has done its
// work.
class Lose : public HudTest {
protected:
    void lose() {
        gc->lose();
        seconds(0.6f);
        frames(1);
    }
    void SetUp() override {
        HudTest::SetUp();
        // The listener captures this and writes to loads_, so it is registered under this as its
        // key and taken off again in TearDown before the base fixture goes.
        eng::SceneManager::sceneLoaded().add(this, [this](const std::string& name) { loads_.push_back(name); });
    }
    void TearDown() override {
        eng::SceneManager::sceneLoaded().remove(this);
        HudTest::TearDown();
    }
    // Runs the fader until it loaded a scene after the level's own.
    std::string loadedScene() {
        // The count is taken at the call, so only scenes loaded from here on are seen. Call it
        // straight after the press: a reload that has already finished would be missed and the
        // wait would run out.
        const size_t before = loads_.size();
        // The limit of 600 frames turns a reload that never comes into a failed comparison with a
        // readable placeholder instead of an endless loop.
        for (int i = 0; i < 600 && loads_.size() == before; ++i) frames(1);
        return loads_.size() > before ? loads_.back() : "<nothing loaded>";
    }
    std::vector<std::string> loads_;
    // Collects the slots in ascending order, so the result compares directly with the list in a
    // MapCase.
    std::vector<int> markedSlots() const {
        std::vector<int> marked;
        for (int i = 1; i <= 10; ++i)
            if (shown("LOSE_window/Fail_frame/Slot_" + std::to_string(i) + "/done")) marked.push_back(i);
        return marked;
    }
};

// marked lists the slots expected to show as done, the level just lost included. Contract 2 starts
// at level 5, so losing level 9 marks five slots, 4 to 8; losing level 3 of contract 1 marks
// three, 7 to 9.
struct MapCase {
    int contract, level;
    std::vector<int> marked;
    const char* arrow;
};

TEST_F(Lose, MapMarksTheLevelsDoneOfTheContract) {
    for (const MapCase& c : {MapCase{1, 3, {7, 8, 9}, "Arrow_contract_1"}, MapCase{2, 9, {4, 5, 6, 7, 8}, "Arrow_contract_2"},
                             MapCase{9, 73, {1, 2}, "Arrow_full"}}) {
        SCOPED_TRACE(c.level);
        play({.contract = c.contract, .level = c.level});
        lose();
        ASSERT_TRUE(shown("LOSE_window"));
        EXPECT_EQ(markedSlots(), c.marked);
        EXPECT_TRUE(shown(std::string("LOSE_window/Fail_frame/") + c.arrow));
        // The next pass needs a fresh start: the old world is emptied, then the start scene and
        // the level builder prefab are brought back before play() runs again.
        eng::World::get().reset();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("start"));
        eng::instantiate(*eng::Resources::loadPrefab("prefab/Engine/AllLevelGuilder"));
    }
}

TEST_F(Lose, LevelIconsFollowTheContractTable) {
    play({.contract = 2, .level = 9});
    lose();
    // Contract 2 fills slots 4 to 10: the shops at positions 2 and 6, the gun level at 4.
    EXPECT_TRUE(shown("LOSE_window/Fail_frame/Slot_5/icon_shop"));
    // Position p of this contract sits in slot 3 + p, so position 6 lands in slot 9 and position 4
    // in slot 7.
    EXPECT_TRUE(shown("LOSE_window/Fail_frame/Slot_9/icon_shop"));
    EXPECT_TRUE(shown("LOSE_window/Fail_frame/Slot_7/icon_fps"));
    EXPECT_FALSE(shown("LOSE_window/Fail_frame/Slot_4/icon_shop"));
    // Slots before the contract's first one stay hidden altogether, not merely without an icon.
    EXPECT_FALSE(shown("LOSE_window/Fail_frame/Slot_1"));
}

TEST_F(Lose, ReplayAfterTheAdReloadsTheSameLevel) {
    play({.contract = 1, .level = 3});
    lose();
    tap("LOSE_window/Fail_frame/REVIVE_Button");  // developer build: the ad completes at once
    // Both buttons are gone once the choice is made, so neither can start a second reload while
    // the fader runs.
    EXPECT_EQ(ui("LOSE_window/Fail_frame/REVIVE_Button"), nullptr);
    EXPECT_EQ(ui("LOSE_window/Fail_frame/LOOSE_Button"), nullptr);
    EXPECT_EQ(loadedScene(), "level_3");
}

TEST_F(Lose, GivingUpRestartsTheContractWithoutTheCarriedState) {
    struct Case {
        int contract, lost, first;
    };
    // The restart goes to the first level of the contract, not of the game: losing level 9 of
    // contract 2 leads back to 5.
    for (Case c : {Case{1, 3, 1}, Case{2, 9, 5}}) {
        SCOPED_TRACE(c.lost);
        play({.contract = c.contract, .level = c.lost});
        // Health and defence are moved off the expected 100 and 0, so a save that simply carried
        // them over would fail the checks below.
        gc->currHPHero = 40;
        gc->currDefenceHero = 30;
        lose();
        tap("LOSE_window/Fail_frame/LOOSE_Button");
        // The record is read before the fader has run, which shows that the press itself writes it
        // and not the later scene load.
        const Save saved = SaveFile::read();
        EXPECT_EQ(saved.currLevel, c.first);
        EXPECT_EQ(saved.currHPHero, 100);
        EXPECT_EQ(saved.currDefenceHero, 0);
        EXPECT_EQ(saved.moreMoneyPerk, 1.0f);
        EXPECT_FALSE(saved.secondLifePerk);
        EXPECT_EQ(loadedScene(), "level_" + std::to_string(c.first));
        eng::World::get().reset();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("start"));
        eng::instantiate(*eng::Resources::loadPrefab("prefab/Engine/AllLevelGuilder"));
    }
}

TEST_F(Lose, GivingUpTwiceOrReplayingAfterwardsDoesNothingMore) {
    play({.contract = 1, .level = 3});
    lose();
    auto* window = ui("LOSE_window")->getComponent<LoseUI>();
    // The window's methods are called directly, so the guard against a second choice is tested in
    // the window itself and does not depend on the buttons being gone.
    window->goToFirstLvlInContract();
    EXPECT_EQ(SaveFile::read().currLevel, 1);
    window->goToFirstLvlInContract();
    window->adsReviveBtn();
    EXPECT_EQ(SaveFile::read().currLevel, 1) << "the level moved back once only";
    EXPECT_EQ(loadedScene(), "level_1");
}

TEST_F(Lose, FirstLevelOfAContractOffersOnlyTheReplay) {
    // Level 5 opens contract 2, so there is no earlier level to fall back to and the window has no
    // button for giving up.
    play({.contract = 2, .level = 5});
    lose();
    ASSERT_TRUE(shown("LOSE_window_lvl1"));
    EXPECT_EQ(ui("LOSE_window_lvl1")->findChild("LOOSE_Button"), nullptr);
    tap("LOSE_window_lvl1/REPLAY_Button");
    EXPECT_EQ(loadedScene(), "level_5");
}

TEST_F(Lose, ASecondPressOfTheFirstLevelReplayDuringTheReloadDoesNothing) {
    play({.contract = 2, .level = 5});
    lose();
    // Marks the end of the log before the replay, so the count at the end leaves out the load that
    // started the level.
    const auto lostAt = loads_.size();
    auto* button = ui("LOSE_window_lvl1/REPLAY_Button")->getComponent<eng::Button>();
    ASSERT_TRUE(button);
    tap("LOSE_window_lvl1/REPLAY_Button");
    // The fader now covers the screen; a press from the keyboard or a quick
    // second finger still reaches the button.
    button->press();
    EXPECT_EQ(eng::findObjectsOfType<LevelLoaderFader>(true).size(), 1u) << "one reload under way";
    EXPECT_EQ(loadedScene(), "level_5");
    // A second reload would need time to show itself, so the world runs on well past the first one
    // before the loads are counted.
    frames(300);
    EXPECT_EQ(std::count(loads_.begin() + long(lostAt), loads_.end(), "level_5"), 1) << "the level was loaded once only";
}

}  // namespace
