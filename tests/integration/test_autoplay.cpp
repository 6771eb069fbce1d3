// From a data folder, headless, the autoplay bot plays with the real input
// path: from the boot scene through the first contract (three sniper levels
// and the boss of level 4; the save file after the third level holds what
// those three victories pay, after the boss the second contract and the
// loot-box flag).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/actors/CongressmanPistol.h"
#include "game/actors/Sniper.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/AnalyticsSink.h"
#include "game/core/GameControll.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticFunction.h"
#include "game/dev/AutoplayBot.h"
#include "game/player/HeroController.h"
#include "support/EngineTest.h"
#include "ReleaseEvents.h"

namespace {

// What the level controller of one level scene showed while it ran.
struct LevelSeen {
    int bandits = 0;
    int civiliansKilled = 0;
    float moneyPerk = 1;
};

constexpr float kPlayerMinutes = 8;  // a player's pace for four short levels

class AutoplayRun : public test::ReleaseEventsTest {
protected:

    // Plays until the boss reward of level 4 is collected, or the time is up;
    // keeps the save as it stood once the third level's reward was paid.
    void playFromBoot() {
        eng::GameObject* go = eng::createObject("AutoplayBot");
        bot_ = go->addComponent<AutoplayBot>();
        eng::dontDestroyOnLoad(go);
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
        const int limit = int(kPlayerMinutes * 60 * 60);
        int moneyAtLastWin = -1;
        size_t paidLevels = 0;
        for (int frame = 0; frame < limit; ++frame) {
            frames(1);
            note();
            const size_t won = sink_->named("level_finish").size();
            if (won <= paidLevels) continue;
            // The win window pays when the bot taps its collect button (the
            // boss window through its opening animation).
            int money = SaveFile::read().money;
            if (moneyAtLastWin < 0) {
                moneyAtLastWin = money;
            } else if (money != moneyAtLastWin) {
                paidLevels = won;
                moneyAtLastWin = -1;
                if (won == 3) afterThree_ = SaveFile::read();
                if (won == 4) break;
            }
        }
        // Time for the boss window's count-up and the tap that leaves it.
        frames(240);
        playedSeconds_ = eng::Time::time();
        RecordProperty("simulated_seconds", std::to_string(int(playedSeconds_)));
    }

    void note() {
        std::string scene = eng::SceneManager::activeSceneName();
        if (flow_.empty() || flow_.back() != scene) flow_.push_back(scene);
        if (GameControll* gc = GameControll::gameControll.get()) {
            LevelSeen& seen = levels_[scene];
            seen.bandits = gc->BanditAll();
            seen.civiliansKilled = gc->CivilKillCountInLeevl();
            seen.moneyPerk = gc->MoreMoneyPerk();
        }
    }

    // The sniper victory pays the level reward plus money per bandit, minus civilians.
    int expectedMoney() const {
        const auto& rows = GoogleSheetToJson::gameConfig->rows();
        const int perBandit = std::stoi(rows.at(0).brackwaterRevard);
        int money = 0;
        for (int level = 1; level <= 3; ++level) {
            const LevelSeen& seen = levels_.at("level_" + std::to_string(level));
            money += std::stoi(StaticFunction::getLvlRevard(1, level)) + int(seen.moneyPerk * seen.bandits * perBandit);
        }
        return money;
    }

    AutoplayBot* bot_ = nullptr;
    std::vector<std::string> flow_;
    std::map<std::string, LevelSeen> levels_;
    Save afterThree_;
    float playedSeconds_ = 0;
};

TEST_F(AutoplayRun, WinsTheFirstContractFromBootOnAFreshDataFolder) {
    playFromBoot();

    // Boot loads level 1 on a fresh folder; each victory leads to the next level.
    ASSERT_GE(flow_.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(flow_.begin(), flow_.begin() + 5),
              (std::vector<std::string>{"boot", "level_1", "level_2", "level_3", "level_4"}));

    std::vector<test::RecordingSink::Sent> finishes = sink_->named("level_finish");
    ASSERT_EQ(finishes.size(), 4u) << "played " << playedSeconds_ << " s";
    for (size_t i = 0; i < finishes.size(); ++i) {
        EXPECT_EQ(finishes[i].text("result"), "win");
        EXPECT_EQ(finishes[i].text("level_number"), std::to_string(i + 1));
        EXPECT_EQ(finishes[i].text("level_name"), "level_" + std::to_string(i + 1));
    }

    for (const char* level : {"level_1", "level_2", "level_3", "level_4"}) {
        ASSERT_TRUE(levels_.count(level)) << level;
        EXPECT_GE(levels_[level].bandits, 4) << level;
        EXPECT_LE(levels_[level].bandits, 8) << level;
        EXPECT_EQ(levels_[level].civiliansKilled, 0) << level;
    }

    EXPECT_EQ(afterThree_.currLevel, 4);
    EXPECT_EQ(afterThree_.currConstact, 1);
    EXPECT_EQ(afterThree_.money, expectedMoney());
    // Each clean sniper victory raises the wanted level by exactly one.
    EXPECT_EQ(afterThree_.currStarCops, 3);

    // The boss pays the level reward and closes the contract: the loot-box
    // screen comes next, and the wanted level and perks start afresh. The
    // bot opens its free box, which pays money and tokens of its own.
    const auto paid = [] {
        for (const std::string& line : eng::Debug::lines())
            if (line.find("loot box: box 1 paid tokens") != std::string::npos) return true;
        return false;
    };
    for (int frame = 0; frame < 20 * 60 && !paid(); ++frame) {
        frames(1);
        note();
    }
    ASSERT_TRUE(paid()) << "the loot-box screen did not pay its free box";
    int lootMoney = 0;
    for (const std::string& line : eng::Debug::lines()) {
        const std::string tag = "loot box: box 1 paid money ";
        if (size_t at = line.find(tag); at != std::string::npos) lootMoney += std::stoi(line.substr(at + tag.size()));
    }
    EXPECT_GT(lootMoney, 0);
    Save save = SaveFile::read();
    EXPECT_EQ(save.currLevel, 5);
    EXPECT_EQ(save.currConstact, 2);
    EXPECT_FALSE(save.lootBoxLoadNextStage);
    EXPECT_EQ(save.currStarCops, 0);
    EXPECT_EQ(save.money, expectedMoney() + std::stoi(StaticFunction::getLvlRevard(1, 4)) + lootMoney);

    // A player's few minutes, not hours.
    EXPECT_LT(playedSeconds_, kPlayerMinutes * 60);
    EXPECT_GT(bot_->shots(), 0);
}

}  // namespace

namespace {

// On the range, the bot goes for the enemy sniper first: every second at the
// scope costs health while he lives.
class AutoplayRange : public test::EngineTest {};

TEST_F(AutoplayRange, ShootsTheEnemySniperFirst) {
    eng::GameObject* go = eng::createObject("AutoplayBot");
    AutoplayBot* bot = go->addComponent<AutoplayBot>();
    eng::dontDestroyOnLoad(go);
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("range_special_targets"));
    frames(2);
    eng::GameObject* enemy = eng::GameObject::find("Level_objects")->findChild("enemy");
    Sniper* sniper = enemy->getComponentInChildren<Sniper>();
    CongressmanPistol* congressman = enemy->getComponentInChildren<CongressmanPistol>();
    eng::GameObject* guard = enemy->findChild("Bodyguard");
    ASSERT_TRUE(sniper && congressman && guard);
    {
        eng::Transform& eye = eng::Camera::main()->transform();
        auto offSights = [&](const eng::Vec3& p) { return glm::dot(glm::normalize(p - eye.position()), eye.forward()); };
        ASSERT_GT(offSights(guard->transform().position() + eng::Vec3(0, 1.3f, 0)),
                  offSights(sniper->transform().position() + eng::Vec3(0, 1.3f, 0)))
            << "the guard stands nearer the sights";
    }
    for (int frame = 0; frame < 60 * 60 && !sniper->IsDead(); ++frame) frames(1);
    EXPECT_TRUE(sniper->IsDead());
    EXPECT_FALSE(guard->getComponent<BanditBase>()->IsDead()) << "the sniper went first, though the guard was nearer the sights";
    EXPECT_FALSE(congressman->IsDead());
    EXPECT_LE(bot->shots(), 4);
    auto* hero = dynamic_cast<HeroController*>(GameControll::gameControll->hero.get());
    ASSERT_NE(hero, nullptr);
    EXPECT_GT(hero->currHP(), 0);
}

}  // namespace
