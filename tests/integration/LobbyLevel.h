#pragma once
// A shipped level scene started from a stored record, with the ad facade the
// boot scene would have left behind, and fingers on its screen through the
// event system: the lobby's windows are opened, used and closed as a player
// would.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/MaxAds.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"
#include "game/ui/level/MainUI.h"
#include "support/EngineTest.h"

namespace test {

class LobbyLevel : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::setSize(1280, 720);
        // Developer debug builds pay rewarded ads at once.
        GameSetting::DevMenuEnable = true;
        addAds();
    }
    // A fresh world for a table's next case.
    void nextCase() {
        eng::World::get().reset();
        addAds();
    }
    static void addAds() {
        eng::GameObject* ads = eng::createObject("MaxAds");
        ads->addComponent<MaxAds>();
        eng::dontDestroyOnLoad(ads);
    }
    void TearDown() override {
        GameSetting::DevMenuEnable = true;
        EngineTest::TearDown();
    }

    // Past level 4, so the lobby carries its hero and weapon buttons.
    static Save record() {
        Save s;
        s.currConstact = 2;
        s.currLevel = 6;
        return s;
    }

    void play(const Save& s, const std::string& scene = "level_1") {
        ASSERT_TRUE(SaveFile::write(s));
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene)) << scene << "\n" << logText();
        frames(2);
        gc = GameControll::gameControll.get();
        hud = MainUI::mainUI.get();
        ASSERT_TRUE(gc && hud);
    }

    static std::string logText() {
        std::string all;
        for (const std::string& line : eng::Debug::lines()) all += line + "\n";
        return all;
    }

    eng::GameObject* heroWindow() const { return eng::GameObject::find("Chars_inwentory(Clone)"); }
    eng::GameObject* weaponWindow() const { return eng::GameObject::find("Weapon_inwentory(Clone)"); }
    eng::GameObject* heroUi(const std::string& path) const {
        eng::GameObject* w = heroWindow();
        return w ? w->findChild("Canvas_chars/" + path) : nullptr;
    }
    eng::GameObject* weaponUi(const std::string& path) const {
        eng::GameObject* w = weaponWindow();
        return w ? w->findChild("Canvas_weapons/WEAPONS_window/" + path) : nullptr;
    }
    eng::GameObject* lobby(const std::string& path) const { return hud->gameObject().findChild("LOBBY_window/" + path); }

    static bool shown(const eng::GameObject* g) { return g && g->activeInHierarchy(); }
    static std::string text(eng::GameObject* g) {
        auto* t = g ? g->getComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }

    // A finger down and up on the centre of a shown UI element.
    void tap(eng::GameObject* g, const std::string& what) {
        ASSERT_TRUE(shown(g)) << what << " is not on the screen";
        auto* rt = dynamic_cast<eng::RectTransform*>(&g->transform());
        ASSERT_TRUE(rt) << what;
        eng::Input::pressTouch(0, rt->screenRect().center());
        frames(1);
        eng::Input::releaseTouch(0);
        frames(2);
    }

    void openHeroes() {
        tap(lobby("Button_shop"), "the hero button");
        frames(1);
        ASSERT_TRUE(heroWindow());
    }
    void openWeapons() {
        tap(lobby("Button_weapon"), "the weapon button");
        frames(1);
        ASSERT_TRUE(weaponWindow());
    }

    GameControll* gc = nullptr;
    MainUI* hud = nullptr;
};

}  // namespace test
