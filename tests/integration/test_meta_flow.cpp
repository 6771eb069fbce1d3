// The autoplay bot between levels, from the boot scene with a record placed
// before the meta screens: the chest room when three keys are held, then the
// perk shop of the contract list, each left through the fader; the save's
// money, keys and perks are what the screens' payment lines say.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/dev/AutoplayBot.h"
#include "support/EngineTest.h"

namespace {

class MetaFlow : public test::EngineTest {
protected:
    // Plays from boot until `done` holds or `seconds` of game time passed.
    void play(const Save& start, float seconds, const std::string& doneLine) {
        ASSERT_TRUE(SaveFile::write(start));
        eng::GameObject* go = eng::createObject("AutoplayBot");
        go->addComponent<AutoplayBot>();
        eng::dontDestroyOnLoad(go);
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
        for (int frame = 0; frame < int(seconds * 60) && !logged(doneLine); ++frame) {
            frames(1);
            const std::string scene = eng::SceneManager::activeSceneName();
            if (flow.empty() || flow.back() != scene) flow.push_back(scene);
        }
        frames(30);
    }
    static bool logged(const std::string& fragment) {
        for (const std::string& line : eng::Debug::lines())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // The sum of the first number group over lines matching `pattern`, and how many matched.
    static int sum(const std::string& pattern, int* count = nullptr) {
        const std::regex re(pattern);
        int total = 0, n = 0;
        for (const std::string& line : eng::Debug::lines()) {
            std::smatch m;
            if (std::regex_search(line, m, re)) {
                total += std::stoi(m[1]);
                ++n;
            }
        }
        if (count) *count = n;
        return total;
    }
    static Save beforeTheFirstChestRoom() {
        Save s;
        s.currConstact = 2;
        s.currLevel = 6;  // level 5 won with the third key; the shop -1 is next
        s.keyCount = 3;
        s.money = 600;
        s.currHPHero = 70;
        return s;
    }

    std::vector<std::string> flow;
};

TEST_F(MetaFlow, ChestRoomThenPerkShopPayWhatTheyLog) {
    eng::Platform::setDebugBuild(false);  // release: no ad offers taken
    const Save start = beforeTheFirstChestRoom();
    play(start, 90, "shop: left for level 7");
    eng::Platform::setDebugBuild(true);

    ASSERT_GE(flow.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(flow.begin(), flow.begin() + 3),
              (std::vector<std::string>{"boot", "level_CHESTS", "level_shop_1"}));
    int chests = 0, parts = 0, bought = 0;
    const int chestMoney = sum(R"(chest room: chest \d paid money (\d+))", &chests);
    sum(R"(chest room: chest \d paid part (\d))", &parts);
    const int spent = sum(R"(shop: bought \w+ for (\d+))", &bought);
    EXPECT_EQ(chests + parts, 3);
    EXPECT_GE(parts, 1);  // the first row's free part
    EXPECT_GE(bought, 1);
    EXPECT_TRUE(logged("shop: took explosivBullet free"));

    const Save save = SaveFile::read();
    EXPECT_EQ(save.money, start.money + chestMoney - spent);
    EXPECT_GE(save.money, 0);
    EXPECT_EQ(save.keyCount, 0);
    EXPECT_EQ(save.chestRoomId, 2);
    EXPECT_EQ((*save.openEpicWeapon)[0], parts);
    EXPECT_TRUE(save.explosivBulletPerk);
    EXPECT_EQ(save.currLevel, 7);
}

TEST_F(MetaFlow, ADeveloperBuildAlsoTakesTheAdKeysAndTheAdMoney) {
    const Save start = beforeTheFirstChestRoom();
    play(start, 120, "shop: left for level 7");

    int chests = 0, parts = 0, ads = 0;
    const int chestMoney = sum(R"(chest room: chest \d paid money (\d+))", &chests);
    sum(R"(chest room: chest \d paid part (\d))", &parts);
    EXPECT_TRUE(logged("chest room: three keys for an ad"));
    EXPECT_EQ(chests + parts, 6);
    const int spent = sum(R"(shop: bought \w+ for (\d+))");
    const int adMoney = sum(R"(shop: ad paid (\d+))", &ads);
    const Save save = SaveFile::read();
    EXPECT_EQ(save.money, start.money + chestMoney - spent + adMoney);
    EXPECT_EQ(save.keyCount, 0);
    EXPECT_EQ((*save.openEpicWeapon)[0], parts);
}

TEST_F(MetaFlow, AfterTheBossTheLootBoxPaysItsFreeBoxAndTheGameGoesOn) {
    eng::Platform::setDebugBuild(false);  // release: the bot declines the ad boxes
    Save start;
    start.currConstact = 2;
    start.currLevel = 5;  // the first contract's boss is won
    start.money = 300;
    start.token = 4;
    start.lootBoxLoadNextStage = true;
    play(start, 60, "loot box: left for level 5");
    eng::Platform::setDebugBuild(true);

    ASSERT_GE(flow.size(), 2u);
    EXPECT_EQ(flow[1], "level_LOOTBOX");
    int boxes = 0;
    const int money = sum(R"(loot box: box \d paid money (\d+))", &boxes);
    const int tokens = sum(R"(loot box: box \d paid tokens (\d+))");
    const int superPrize = sum(R"(loot box: super prize (\d+))");
    EXPECT_EQ(boxes, 1);
    const Save save = SaveFile::read();
    EXPECT_EQ(save.money, start.money + money);
    EXPECT_EQ(save.token, start.token + tokens + superPrize);
    EXPECT_FALSE(save.lootBoxLoadNextStage);
    EXPECT_EQ(save.lootBoxRoomId, 2);
    if (logged("loot box: won hero H_2")) EXPECT_EQ(*save.currHeroId, "H_2");
    else EXPECT_EQ(*save.currHeroId, "H_1");
}

}  // namespace
