// The stand-alone lobby scene as shipped: its own copy of the progress, the
// skin badge, the switches and the privacy page, each reaching the save file.
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"
#include "game/player/HeroMeshConteyner.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/meta/LobbyControll.h"
#include "support/EngineTest.h"

namespace {

// Opens the lobby scene on a stored record, works it through taps and direct controller calls, and
// reads the results back from the save file, the audio listener, the platform and the scene's
// objects. The record must be written before the scene loads, which is why open() does both. The
// developer flag and the listener volume outlive a scene, so TearDown resets them for the tests
// that follow.
class LobbyScene : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::setSize(1280, 720);
    }
    void TearDown() override {
        GameSetting::DevMenuEnable = true;
        eng::AudioListener::setVolume(1);
        EngineTest::TearDown();
    }
    void open(const Save& s) {
        ASSERT_TRUE(SaveFile::write(s));
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("lobby"));
        frames(2);
    }
    // Returns null when nothing is found, and the tests take that to mean the element is not
    // shown.
    static eng::GameObject* ui(const std::string& path) { return eng::GameObject::find("Canvas_Lobby/" + path); }
    void tap(const std::string& path) {
        eng::GameObject* g = ui(path);
        ASSERT_TRUE(g) << path;
        auto* rt = dynamic_cast<eng::RectTransform*>(&g->transform());
        eng::Input::pressTouch(0, rt->screenRect().center());
        frames(1);
        eng::Input::releaseTouch(0);
        frames(1);
    }
};

TEST_F(LobbyScene, OpensOnTheStoredMoneyAndRepairsTheSkinList) {
    Save s;
    s.money = 250;
    s.openSkinPers.reset();
    open(s);
    auto* money = ui("LOBBY_window/MONEY_count/Money_count_Text");
    ASSERT_TRUE(money);
    EXPECT_EQ(money->getComponent<eng::Text>()->text, "250");
    // A record without a skin list is given six entries, with the first skin owned (2) and the
    // others locked (0), and the repaired list is saved.
    EXPECT_EQ(*SaveFile::read().openSkinPers, (std::vector<int32_t>{2, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(ui("Fade")) << "the fade curtain is put away";
}

TEST_F(LobbyScene, SkinBadgeShowsWhileASkinWaitsToBeTaken) {
    struct Case {
        std::vector<int32_t> skins;
        bool badge;
    };
    // Only an entry of 1 means a skin is waiting. A fully owned list and one with just the
    // starting skin both leave the badge off.
    for (const Case& c : {Case{{2, 0, 0, 0, 0, 0}, false}, Case{{2, 0, 0, 1, 0, 0}, true}, Case{{2, 2, 2, 2, 2, 2}, false}}) {
        SCOPED_TRACE(c.badge);
        Save s;
        s.openSkinPers = c.skins;
        open(s);
        EXPECT_EQ(bool(ui("LOBBY_window/SHOP_button/Attention_shop")), c.badge);
    }
}

// A fresh record has sound and vibration on, so the first tap on either switch turns it off. The
// sound switch has to change both the saved flag and the listener's volume.
TEST_F(LobbyScene, SwitchesAndThePrivacyPageReachTheirTargets) {
    open(Save());
    tap("LOBBY_window/Settings/SOUND_Btn");
    EXPECT_FALSE(SaveFile::read().musucEnable);
    EXPECT_EQ(eng::AudioListener::volume(), 0);
    tap("LOBBY_window/Settings/SOUND_Btn");
    EXPECT_TRUE(SaveFile::read().musucEnable);
    EXPECT_EQ(eng::AudioListener::volume(), 1);
    tap("LOBBY_window/Settings/VIBRO_Btn");
    EXPECT_FALSE(SaveFile::read().vibroEnable);
    tap("LOBBY_window/Settings/PRIVACY_Btn");
    ASSERT_FALSE(eng::Platform::openedUrls().empty());
    EXPECT_EQ(eng::Platform::openedUrls().back(), MainUI::privacyPolicyUrl);
}

TEST_F(LobbyScene, ABoughtSkinIsOwnedWornAndSaved) {
    open(Save());
    LobbyControll* lobby = LobbyControll::lobbyControll.get();
    ASSERT_TRUE(lobby);
    lobby->setNewBuyPersSkin(4);
    const Save stored = SaveFile::read();
    EXPECT_EQ((*stored.openSkinPers)[4], 2);
    EXPECT_EQ(stored.currSkinPers, 4);
    // The purchase has already been saved at this point; switchPers() is what dresses the hero on
    // display.
    lobby->switchPers();
    eng::GameObject* hero = eng::GameObject::find("Hero_container/heroNew_UI");
    ASSERT_TRUE(hero);
    auto* skins = hero->getComponent<HeroMeshConteyner>();
    auto* body = hero->findChild("body")->getComponent<eng::MeshRenderer>();
    ASSERT_TRUE(skins && body);
    EXPECT_EQ(body->drawColor(), skins->BodyconteynerMaterial[4]->color) << "the lobby hero wears skin 4";
    // The list has six entries, so 9 is out of range and must be ignored.
    lobby->setNewBuyPersSkin(9);
    EXPECT_EQ(SaveFile::read().currSkinPers, 4) << "a skin outside the list changes nothing";
}

TEST_F(LobbyScene, TheFrameCounterBelongsToDeveloperBuilds) {
    GameSetting::DevMenuEnable = false;
    open(Save());
    EXPECT_FALSE(ui("devPanel"));
    GameSetting::DevMenuEnable = true;
    open(Save());
    ASSERT_TRUE(ui("devPanel/fps"));
    // Compares only the start of the text, because the number after it varies.
    EXPECT_EQ(ui("devPanel/fps")->getComponent<eng::Text>()->text.rfind("FPS: ", 0), 0u);
}

}  // namespace
