// The developer menu on the shipped HUD of a real level: opened from its
// button in a developer build, absent from a release build.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"
#include "game/dev/DevMenu.h"
#include "game/ui/level/MainUI.h"
#include "support/EngineTest.h"
#include "support/UiTap.h"

namespace {

// The helpers drive the menu through simulated taps on objects found by name. The menu pointer
// stays null until openLevel has run, so a test calls openLevel before openMenu or press.
class DevMenuTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        GameSetting::DevMenuEnable = true;
        eng::Platform::setDebugBuild(true);
    }
    // The debug flag and DevMenuEnable are static state that outlives a test, so they are put back
    // here. AReleaseBuildHasNoMenu, for one, leaves the debug flag off.
    void TearDown() override {
        GoogleSheetToJson::clearTables();
        GameSetting::DevMenuEnable = true;
        eng::Platform::setDebugBuild(true);
        test::EngineTest::TearDown();
    }
    // A null menu is not a failure here, because the release-build test expects exactly that.
    // Tests that need the menu assert it themselves or go through openMenu.
    void openLevel(const char* scene) {
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene));
        frames(2);
        ASSERT_TRUE(MainUI::mainUI);
        menu = eng::GameObject::find("DevMenu");
    }
    // The tap is sent only while the panel is hidden, so press can call this before every tap and
    // an open menu is left alone.
    void openMenu() {
        ASSERT_TRUE(menu);
        if (!menu->findChild("menu")->activeInHierarchy()) ASSERT_TRUE(test::tapUi(menu->findChild("DEV_Button")));
    }
    // The path is relative to the panel: "forFps/sens/plus" is looked up as
    // "menu/forFps/sens/plus".
    void press(const char* path) {
        openMenu();
        ASSERT_TRUE(test::tapUi(menu->findChild(std::string("menu/") + path))) << path;
    }
    eng::GameObject* menu = nullptr;
};

TEST_F(DevMenuTest, AReleaseBuildHasNoMenu) {
    // SetUp has just turned the debug build on, so it is turned off again before the scene loads.
    eng::Platform::setDebugBuild(false);
    openLevel("level_1");
    EXPECT_FALSE(menu);
}

TEST_F(DevMenuTest, OpensFromTheHudAndEnrichesUnlocksAndResetsTheSave) {
    openLevel("level_1");
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->findChild("menu")->activeSelf()) << "closed until asked for";
    GameControll* gc = GameControll::gameControll.get();
    // Read before the tap, since the checks below compare against the starting amounts plus 5000.
    int money = gc->Money(), tokens = gc->Token();
    press("money");
    EXPECT_EQ(SaveFile::read().money, money + 5000);
    EXPECT_EQ(SaveFile::read().token, tokens + 5000);
    EXPECT_EQ(MainUI::mainUI->gameObject().findChild("MONEY_count")->getComponentInChildren<eng::Text>()->text,
              std::to_string(money + 5000));

    press("weapons");
    Save s = SaveFile::read();
    // The parentheses mean count and value: six entries that all hold 2, and below five entries
    // that all hold 6.
    EXPECT_EQ(*s.openNormalWeapon, std::vector<int32_t>(6, 2));
    EXPECT_EQ(*s.openEpicWeapon, std::vector<int32_t>(5, 6));
    press("skins");
    EXPECT_EQ(*SaveFile::read().lootBoxHeroOpen, (std::vector<std::string>{"H_2", "H_3", "H_4", "H_5", "H_6"}));

    float sens = gc->sensivity;
    press("forFps/sens/plus");
    EXPECT_FLOAT_EQ(SaveFile::read().sensivity, sens + 0.25f);
    EXPECT_NE(menu->findChild("menu/forFps/sens/Text")->getComponent<eng::Text>()->text.find("Sinsivity = "),
              std::string::npos);

    press("clear");
    frames(3);
    Save fresh = SaveFile::read();
    // A default-constructed Save is the reference for a cleared one, so the check follows if the
    // defaults change.
    EXPECT_EQ(fresh.money, Save{}.money);
    EXPECT_EQ(fresh.currLevel, Save{}.currLevel);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "level_1");
}

TEST_F(DevMenuTest, TheLevelListCoversTheCampaignAndJumpsToTheChosenLevel) {
    openLevel("level_1");
    openMenu();
    frames(1);  // the list takes its first value when the panel first shows
    auto* drop = menu->findChild("menu/DropdownLevel")->getComponent<eng::Dropdown>();
    // The options run one per level, so an index is the level number minus one: options[3] is
    // level 4 and options[10] is level 11.
    ASSERT_EQ(drop->options.size(), 71u);
    EXPECT_EQ(drop->options.front(), "C=1-lvl=1");
    EXPECT_EQ(drop->options[3], "C=1-lvl=4(boss)");
    EXPECT_EQ(drop->options[10], "C=2-lvl=11(boss)");
    EXPECT_EQ(drop->options.back(), "C=8-lvl=71(boss)");
    drop->setValue(2);  // contract 1, level 3
    // The panel is already open, so press sends only the tap on the load button and the selection
    // made above stands.
    press("LOAD_Button");
    seconds(4);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "level_3");
    EXPECT_EQ(SaveFile::read().currLevel, 3);
}

TEST_F(DevMenuTest, HidingTheHudClearsEveryLabelAndPicture) {
    openLevel("level_1");
    press("hideUI");
    EXPECT_TRUE(GameControll::gameControll->HideUIDebug());
    eng::GameObject& hud = MainUI::mainUI->gameObject();
    for (eng::Text* t : hud.getComponentsInChildren<eng::Text>(true)) EXPECT_FALSE(t->enabled()) << t->gameObject().name();
    EXPECT_FALSE(hud.findChild("LOBBY_window")->activeSelf());
    EXPECT_FALSE(menu->findChild("menu")->activeSelf());
}

TEST(DevMenuOptions, ReadsContractAndLevel) {
    EXPECT_EQ(DevMenu::parseLevelOption("C=2-lvl=9"), std::make_pair(2, 9));
    EXPECT_EQ(DevMenu::parseLevelOption("C=8-lvl=71(boss)"), std::make_pair(8, 71));
    // Malformed text gives the pair (0, 0). Contract 0 gives the same answer although its form is
    // right, and so does a number with trailing characters such as "2x".
    for (const char* bad : {"", "C=-lvl=3", "C=2-lvl=", "C=2-lvl=x", "lvl=3", "C=2x-lvl=3", "C=0-lvl=1"})
        EXPECT_EQ(DevMenu::parseLevelOption(bad), std::make_pair(0, 0)) << bad;
}

}  // namespace
