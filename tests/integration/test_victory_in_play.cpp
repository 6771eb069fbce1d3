// The sniper win window in the shipped level 3, the end of the first group
// of the skin box: the window's own animation starts the fill, the box fills
// from 66 % to 100 %, opens, shows the skin on its hero model and the record
// holds level skin 1 unlocked.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/BanditBase.h"
#include "game/ads/MaxAds.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/ui/level/MainUI.h"
#include "support/EngineTest.h"
#include "support/UiTap.h"

namespace {

class VictoryInPlay : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The boot scene's ad facade, which a developer build pays from at once.
        GameSetting::DevMenuEnable = true;
        eng::GameObject* ads = eng::createObject("MaxAds");
        ads->addComponent<MaxAds>();
        eng::dontDestroyOnLoad(ads);
    }
};

TEST_F(VictoryInPlay, AfterLevelThreeTheSkinBoxFillsToFullAndUnlocksSkinOne) {
    Save s;
    s.currConstact = 1;
    s.currLevel = 3;
    ASSERT_TRUE(SaveFile::write(s));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_3"));
    frames(2);
    GameControll* gc = GameControll::gameControll.get();
    MainUI* hud = MainUI::mainUI.get();
    ASSERT_TRUE(gc && hud);
    eng::GameObject* enemy = eng::GameObject::find("Level_objects")->findChild("enemy");
    for (BanditBase* b : enemy->getComponentsInChildren<BanditBase>()) {
        eng::RaycastHit hit;
        hit.transform = b->transform().find("root/hips/spine1");
        b->addDamage(hit, b->transform().position() + eng::Vec3(0, 0, -10), 1000);
    }
    eng::GameObject* window = hud->gameObject().findChild("VICTORY_window");
    for (int i = 0; i < 900 && !window->activeInHierarchy(); ++i) frames(1);
    ASSERT_TRUE(window->activeInHierarchy()) << "the level was won";
    // A quick tap on the window's claim would leave before the box unlocks the skin.
    EXPECT_FALSE(window->findChild("CLAIM_Button")->activeSelf()) << "the window leads on once the box is done";
    seconds(5);
    EXPECT_TRUE(window->findChild("CLAIM_Button")->activeSelf());

    auto* percent = window->findChild("Icons/Percent")->getComponent<eng::Text>();
    auto* bar = window->findChild("Icons/Bar/Progress_Bar")->getComponent<eng::Image>();
    EXPECT_EQ(percent->text, "100%");
    EXPECT_GE(bar->fillAmount, 1.0f) << "the bar is full";
    EXPECT_TRUE(window->findChild("SkinBox")->activeInHierarchy()) << "the box opened";
    Save after = SaveFile::read();
    ASSERT_TRUE(after.openSkinPers && after.openSkinPers->size() >= 2u);
    EXPECT_EQ((*after.openSkinPers)[1], 1) << "level skin 1 unlocked, not yet taken";

    // The box's claim button takes the skin for an ad (at once in a developer build).
    eng::GameObject* claim = window->findChild("SkinBox/CLAIM_Button");
    ASSERT_TRUE(test::tapUi(claim));
    frames(2);
    SaveFile::flush();
    Save taken = SaveFile::read();
    EXPECT_EQ((*taken.openSkinPers)[1], 2) << "skin 1 bought";
    EXPECT_EQ(taken.currSkinPers, 1) << "and worn";
    EXPECT_FALSE(claim->activeInHierarchy()) << "claimed once, the button goes";
}

}  // namespace
