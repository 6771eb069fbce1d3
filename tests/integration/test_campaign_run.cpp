// From a fresh data folder the autoplay bot plays the first two contracts:
// levels 1 to 4, the loot-box screen, level 5 with the third key, the chest
// room, the first perk shop, levels 6 to 8, the second shop and the market
// boss of level 9 with its loot boxes. Every level is won once, in order,
// and each screen between levels changes the save by what its payment lines
// say. A level scene not shipped yet is replayed by the nearest one before it.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/GameControll.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/dev/AutoplayBot.h"
#include "support/EngineTest.h"

namespace {

// One visit of a scene: what the save held when it opened, and the log lines
// written while it ran.
struct Visit {
    std::string scene;
    Save before;
    std::vector<std::string> lines;
    int civiliansKilled = 0;
};

class CampaignRun : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Release behaviour: level events reach the log, ads are declined.
        eng::Platform::setDebugBuild(false);
    }
    void TearDown() override {
        eng::Platform::setDebugBuild(true);
        EngineTest::TearDown();
    }

    void playToTheSecondLootBox(float minutes) {
        eng::GameObject* go = eng::createObject("AutoplayBot");
        go->addComponent<AutoplayBot>();
        eng::dontDestroyOnLoad(go);
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
        size_t seen = 0;
        int lootBoxesLeft = 0;
        for (int frame = 0; frame < int(minutes * 3600) && lootBoxesLeft < 2; ++frame) {
            frames(1);
            const std::string scene = eng::SceneManager::activeSceneName();
            if (visits.empty() || visits.back().scene != scene) visits.push_back({scene, SaveFile::read(), {}});
            const std::vector<std::string> lines = eng::Debug::lines();
            for (; seen < lines.size(); ++seen) {
                visits.back().lines.push_back(lines[seen]);
                lootBoxesLeft += lines[seen].rfind("loot box: left for", 0) == 0;
            }
            if (GameControll* gc = GameControll::gameControll.get())
                visits.back().civiliansKilled = gc->CivilKillCountInLeevl();
        }
        frames(60);
        end = SaveFile::read();
        RecordProperty("simulated_seconds", std::to_string(int(eng::Time::time())));
    }

    // The sum of the first number group of the lines matching `pattern`.
    static int sum(const std::vector<std::string>& lines, const std::string& pattern, int* count = nullptr) {
        const std::regex re(pattern);
        int total = 0, n = 0;
        for (const std::string& line : lines) {
            std::smatch m;
            if (std::regex_search(line, m, re)) {
                total += std::stoi(m[1]);
                ++n;
            }
        }
        if (count) *count = n;
        return total;
    }
    std::vector<std::string> all() const {
        std::vector<std::string> out;
        for (const Visit& v : visits) out.insert(out.end(), v.lines.begin(), v.lines.end());
        return out;
    }
    // What the save held when the visit after `i` opened (the end for the last one).
    const Save& after(size_t i) const { return i + 1 < visits.size() ? visits[i + 1].before : end; }

    std::vector<Visit> visits;
    Save end;
};

TEST_F(CampaignRun, PlaysTheFirstTwoContractsWithTheShopsTheChestRoomAndBothLootBoxes) {
    playToTheSecondLootBox(16);

    // Scenes, with replays of a lost level folded together.
    std::vector<std::string> flow;
    for (const Visit& v : visits)
        if (flow.empty() || flow.back() != v.scene) flow.push_back(v.scene);
    const std::string sixth = eng::SceneManager::sceneExists("level_6") ? "level_6" : "level_5";
    const std::vector<std::string> expected = {
        "boot",         "level_1", "level_2", "level_3", "level_4",      "level_LOOTBOX", "level_5",
        "level_CHESTS", "level_shop_1", sixth, "level_7", "level_8", "level_shop_2", "level_9",
        "level_LOOTBOX"};
    EXPECT_EQ(flow, expected);

    // One winning level_finish for each of the eleven levels, in order.
    const std::regex finish(R"(^analytics level_finish level_number=(\d+) .*result=(\w+))");
    std::vector<int> won;
    for (const std::string& line : all()) {
        std::smatch m;
        if (std::regex_search(line, m, finish) && m[2] == "win") won.push_back(std::stoi(m[1]));
    }
    EXPECT_EQ(won, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // Each screen between levels moves the save by exactly what it logged.
    int chestRooms = 0, shops = 0, lootBoxes = 0;
    for (size_t i = 0; i < visits.size(); ++i) {
        const Visit& v = visits[i];
        const Save& before = v.before;
        const Save& later = after(i);
        if (v.scene == "level_CHESTS") {
            ++chestRooms;
            int opened = 0, parts = 0;
            const int money = sum(v.lines, R"(chest room: chest \d paid money (\d+))", &opened);
            sum(v.lines, R"(chest room: chest \d paid part (\d))", &parts);
            EXPECT_EQ(before.keyCount, 3);
            EXPECT_EQ(opened + parts, 3) << "one chest per key";
            EXPECT_EQ(later.money, before.money + money);
            EXPECT_EQ(later.keyCount, 0);
        } else if (v.scene.rfind("level_shop_", 0) == 0) {
            ++shops;
            const int spent = sum(v.lines, R"(shop: bought \w+ for (\d+))");
            EXPECT_EQ(later.money, before.money - spent) << v.scene;
            EXPECT_GE(later.money, 0) << v.scene;
        } else if (v.scene == "level_LOOTBOX") {
            ++lootBoxes;
            int boxes = 0;
            const int money = sum(v.lines, R"(loot box: box \d paid money (\d+))", &boxes);
            const int tokens = sum(v.lines, R"(loot box: box \d paid tokens (\d+))") +
                               sum(v.lines, R"(loot box: super prize (\d+))");
            EXPECT_EQ(boxes, 1) << "the free box only";
            EXPECT_EQ(later.money, before.money + money);
            EXPECT_EQ(later.token, before.token + tokens);
        }
    }
    EXPECT_EQ(chestRooms, 1);
    EXPECT_EQ(shops, 2);
    EXPECT_EQ(lootBoxes, 2);

    for (const Visit& v : visits) EXPECT_EQ(v.civiliansKilled, 0) << v.scene;

    // The third contract is next, at the twelfth level of the campaign.
    EXPECT_EQ(end.currConstact, 3);
    EXPECT_EQ(end.currLevel, 12);
    EXPECT_FALSE(end.lootBoxLoadNextStage);
    EXPECT_GT(end.money, 0);
}

}  // namespace
