#pragma once
// A level scene in miniature: the real catalogue and fader content, the HUD
// prefab, a level controller started from a stored record, bandits and
// civilians to kill, and a stand-in sniper camera that answers the shoot
// button the way the rifle does (first tap: shooting HUD, lobby away).
#include <filesystem>
#include <vector>

#include "engine/core/ContentLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/MaxAds.h"
#include "game/config/GameConfig.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/SaveFile.h"
#include "game/core/CatalogueTest.h"
#include "game/core/SessionCamera.h"
#include "game/core/SessionFakes.h"
#include "game/ui/level/MainUI.h"

namespace test {

// Stands in for the sniper camera's first-tap check. To the level controller
// it answers as a level without a camera does (ended, no perk).
class StubSniperCamera : public eng::Component, public SessionCamera {
public:
    int shots = 0;
    bool isFirstPersonCamera() const override { return false; }
    bool isLevelEnd() const override { return true; }
    void levelWin() override {}
    void shotButton() override { gunGoToShot(); }
    void gunGoToShot() {
        ++shots;
        if (shots > 1) return;
        MainUI* hud = MainUI::mainUI.get();
        if (!hud) return;
        hud->shotWindows->setActive(true);
        hud->lobbyHide();
    }
};

class HudTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        fs::create_directories(content_ + "/prefab/UI");
        for (const auto& f : fs::directory_iterator(std::string(MARKSMAN_CONTENT_DIR) + "/prefab/UI"))
            fs::copy_file(f.path(), content_ + "/prefab/UI/" + f.path().filename().string());
        // Its icon atlas and the HUD's animator graphs go with it.
        fs::copy(std::string(MARKSMAN_CONTENT_DIR) + "/ui", content_ + "/ui", fs::copy_options::recursive);
        fs::create_directories(content_ + "/anim");
        fs::copy(std::string(MARKSMAN_CONTENT_DIR) + "/anim/UI", content_ + "/anim/UI", fs::copy_options::recursive);
        // The texts, and the hero tables the lobby's hero badge reads.
        fs::create_directories(content_ + "/json");
        for (const auto& f : fs::directory_iterator(std::string(MARKSMAN_CONTENT_DIR) + "/json"))
            if (!fs::exists(content_ + "/json/" + f.path().filename().string()))
                fs::copy_file(f.path(), content_ + "/json/" + f.path().filename().string());
        // The skin box shows the first hero's model.
        fs::create_directories(content_ + "/prefab/Characters/Level_characters");
        fs::copy_file(std::string(MARKSMAN_CONTENT_DIR) + "/prefab/Characters/Level_characters/H_1_1.prefab.json",
                      content_ + "/prefab/Characters/Level_characters/H_1_1.prefab.json");
        fs::copy_file(std::string(MARKSMAN_CONTENT_DIR) + "/anim/Hero.controller.json",
                      content_ + "/anim/Hero.controller.json");
        // The boss window opens through its own animation.
        fs::copy_file(std::string(MARKSMAN_CONTENT_DIR) + "/anim/VictoryBoss.controller.json",
                      content_ + "/anim/VictoryBoss.controller.json");
        eng::Resources::clearCache();
        eng::Screen::setSize(1280, 720);
        oldTexts_ = GoogleSheetToJson::localisationConfig;
        GoogleSheetToJson::loadlLocalLocalisation();
        oldTable_ = GoogleSheetToJson::gameConfig;
        GoogleSheetToJson::gameConfig = contractTable();
    }
    void TearDown() override {
        GoogleSheetToJson::gameConfig = oldTable_;
        GoogleSheetToJson::localisationConfig = oldTexts_;
        CatalogueTest::TearDown();
    }

    // Row 0: money per bandit 10, penalty per civilian -50; every level of
    // every contract pays 100 and carries the campaign's marks.
    static std::shared_ptr<GameConfig> contractTable() {
        auto table = std::make_shared<GameConfig>();
        LevelConfig global;
        global.contract = "0";
        global.brackwaterRevard = "10";
        global.civilRevard = "-50";
        table->contracts.push_back(global);
        const char* bosses[] = {"Rocco", "Salvatore", "Ivan", "Mendez", "Kowalski", "Dragan", "Vittorio", "Marlowe"};
        const char* ranks[] = {"Thug", "Capo", "Enforcer", "Smuggler", "Hitman", "Warlord", "Consigliere", "Godfather"};
        for (int c = 1; c <= 8; ++c) {
            LevelConfig row;
            row.contract = std::to_string(c);
            for (std::string* cell : {&row.lvl_1, &row.lvl_2, &row.lvl_3, &row.lvl_4, &row.lvl_5, &row.lvl_6,
                                      &row.lvl_7, &row.lvl_8, &row.lvl_9, &row.lvl_10})
                *cell = "100";
            if (c == 2) row.lvl_2 = row.lvl_6 = "-1", row.lvl_4 = "100f";
            if (c >= 3) row.lvl_2 = row.lvl_8 = "-1", row.lvl_4 = "100f", row.lvl_6 = "100r";
            row.lvl_10 = c >= 3 ? "100" + std::to_string(c) : row.lvl_10;  // the boss pays 100c
            row.bossName = bosses[c - 1];
            row.bossRang = ranks[c - 1];
            table->contracts.push_back(row);
        }
        return table;
    }

    struct Level {
        int contract = 1;
        int level = 2;
        int bandits = 3;
        int civilians = 0;
        float moneyPerk = 1.0f;
        int money = 0;
        int keys = 0;
        bool gun = false;
        std::vector<int32_t> skins = {2, 0, 0, 0, 0, 0};  // level-skin states
        int token = 0;
        std::string newHeroAttempt = "";
        std::vector<std::string> wonHeroes = std::vector<std::string>(5);
        std::string firstHero = "H_1,1,1,[open|close|close],[close|close|close|close|close|close]";
    };
    // Stores the record, builds enemies, the camera, the controller and the
    // HUD, and runs the first frame.
    void play(const Level& l) {
        Save s;
        s.currConstact = l.contract;
        s.currLevel = l.level;
        s.money = l.money;
        s.moreMoneyPerk = l.moneyPerk;
        s.openSkinPers = l.skins;
        s.token = l.token;
        s.newHeroAttempt = l.newHeroAttempt;
        s.lootBoxHeroOpen = l.wonHeroes;
        (*s.HeroData)[0] = l.firstHero;
        ASSERT_TRUE(SaveFile::write(s));
        // The level plays in its own scene, so a restart reloads that scene.
        const std::optional<int> id = catalogue().getId(l.contract, l.level);
        const std::string scene = id ? LevelBuilder::sceneName(*id) : "level_unlisted";
        if (!id) addScene(scene);
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene));
        eng::GameObject* level = eng::createObject("Level_objects");
        eng::GameObject* enemy = eng::createObject("enemy", &level->transform());
        for (int i = 0; i < l.bandits; ++i) bandits.push_back(addActor<FakeBandit>("bandit", enemy));
        for (int i = 0; i < l.civilians; ++i) civilians.push_back(addActor<FakeCivil>("civil", enemy));
        eng::createObject("Ads")->addComponent<MaxAds>();
        eng::GameObject* cam = eng::createObject("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->addComponent<StubSniperCamera>();
        eng::GameObject* go = eng::createObject("GameControll");
        go->setActive(false);
        gc = go->addComponent<GameControll>();
        gc->isTommyGanLevel = l.gun;
        go->setActive(true);
        gc->keyCount = l.keys;
        eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/UI/HUD");
        ASSERT_TRUE(prefab) << logText();
        hudObject = eng::instantiate(*prefab);
        hud = hudObject->getComponent<MainUI>();
        ASSERT_TRUE(hud);
        frames(1);
    }

    // Back to the catalogue scene before a table's next level.
    void nextCase() {
        eng::World::get().reset();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("start"));
        eng::instantiate(*eng::Resources::loadPrefab("prefab/Engine/AllLevelGuilder"));
        bandits.clear();
        civilians.clear();
    }

    static std::string logText() {
        std::string all;
        for (const std::string& line : eng::Debug::lines()) all += line + "\n";
        return all;
    }
    eng::GameObject* ui(const std::string& path) const { return hudObject->findChild(path); }
    bool shown(const std::string& path) const {
        eng::GameObject* g = ui(path);
        return g && g->activeInHierarchy();
    }
    std::string text(const std::string& path) const {
        eng::GameObject* g = ui(path);
        auto* t = g ? g->getComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // A finger down and up on the centre of a HUD element, through the event system.
    void tap(const std::string& path) {
        eng::GameObject* g = ui(path);
        ASSERT_TRUE(g && g->activeInHierarchy()) << path;
        auto* rt = dynamic_cast<eng::RectTransform*>(&g->transform());
        ASSERT_TRUE(rt);
        const eng::Vec2 at = rt->screenRect().center();
        eng::Input::pressTouch(0, at);
        frames(1);
        eng::Input::releaseTouch(0);
        frames(1);
    }

    GameControll* gc = nullptr;
    MainUI* hud = nullptr;
    eng::GameObject* hudObject = nullptr;
    StubSniperCamera* camera = nullptr;
    std::vector<FakeBandit*> bandits;
    std::vector<FakeCivil*> civilians;

private:
    std::shared_ptr<GameConfig> oldTable_;
    std::shared_ptr<LocalisationConfig> oldTexts_;
};

}  // namespace test
