// The bot's targets on a shipped level: the same bandits and congressman, in
// the same order, as a walk of the level's enemy container finds them, while
// the level changes under it (bandits moved, switched off, killed, spawned,
// taken out of the container).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/actors/ActorTools.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/dev/BotTargets.h"
#include "support/EngineTest.h"

namespace {

eng::GameObject* enemyContainer() {
    eng::GameObject* level = eng::GameObject::find("Level_objects");
    return level ? level->findChild("enemy") : nullptr;
}

// What the targets are by definition: every living bandit met by a walk of
// the container (active objects only), then every living congressman.
std::vector<eng::GameObject*> walkedTargets() {
    std::vector<eng::GameObject*> out;
    eng::GameObject* enemy = enemyContainer();
    if (!enemy) return out;
    for (BanditBase* b : enemy->getComponentsInChildren<BanditBase>())
        if (!b->IsDead()) out.push_back(&b->gameObject());
    for (CivilBase* c : enemy->getComponentsInChildren<CivilBase>())
        if (c->isCongressman() && !c->IsDead()) out.push_back(&c->gameObject());
    return out;
}

std::vector<std::string> names(const std::vector<eng::GameObject*>& list) {
    std::vector<std::string> out;
    for (eng::GameObject* g : list) out.push_back(g ? g->name() : "<null>");
    return out;
}

class BotTargetsOnLevel : public test::EngineTest {
protected:
    void load(const std::string& scene) {
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("boot"));
        frames(1);
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene));
        frames(5);
        enemy_ = enemyContainer();
        ASSERT_NE(enemy_, nullptr);
        bandits_ = enemy_->getComponentsInChildren<BanditBase>();
        ASSERT_GE(bandits_.size(), 6u) << scene;
    }
    void expectWalkOrder(const char* when) {
        const std::vector<eng::GameObject*> want = walkedTargets();
        EXPECT_EQ(names(bot::BotTargets::living()), names(want)) << when;
        EXPECT_EQ(bot::BotTargets::living(), want) << when;
    }
    eng::GameObject* enemy_ = nullptr;
    std::vector<BanditBase*> bandits_;
};

TEST_F(BotTargetsOnLevel, FollowTheLevelsOrderAsItChanges) {
    load("level_3");
    expectWalkOrder("as loaded");

    // Moved to the end of the container: now met last.
    bandits_[0]->transform().setParent(&enemy_->transform(), true);
    expectWalkOrder("first bandit moved to the end");
    // Moved under another bandit's object: met right after him.
    bandits_[1]->transform().setParent(&bandits_[2]->transform(), true);
    expectWalkOrder("a bandit carried by another");

    // A rider's walking self is switched off, yet he is shot at the wheel.
    bandits_[2]->setEnabled(false);
    expectWalkOrder("a bandit switched off");
    ASSERT_FALSE(bot::BotTargets::living().empty());

    // Gone from the level: hidden, dead, or out of the container.
    bandits_[3]->gameObject().setActive(false);
    expectWalkOrder("a bandit hidden");
    bandits_[4]->setIsDead(true);
    expectWalkOrder("a bandit dead");
    bandits_[5]->transform().setParent(nullptr, true);
    expectWalkOrder("a bandit out of the container");
    EXPECT_FALSE(bot::BotTargets::alive(bandits_[4]->gameObject()));

    // A newcomer from the prefab (its template is no target).
    eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/Bandits/bandit_rifle");
    ASSERT_NE(prefab, nullptr);
    eng::GameObject* spawned = eng::instantiate(*prefab, &bandits_[0]->transform());
    ASSERT_NE(spawned, nullptr);
    expectWalkOrder("a bandit spawned under another");
    eng::World::get().destroyImmediate(spawned);
    expectWalkOrder("the newcomer destroyed");
}

TEST_F(BotTargetsOnLevel, CountTheCongressmanAfterTheBandits) {
    load("level_3");
    // Made the contract's mark for this test: he comes after every bandit
    // wherever he stands in the container.
    eng::GameObject* voter = nullptr;
    for (CivilBase* c : enemy_->getComponentsInChildren<CivilBase>())
        if (!c->isCongressman()) {
            voter = &c->gameObject();
            c->congressman = true;
            break;
        }
    if (!voter) GTEST_SKIP() << "no civilian in the container";
    voter->transform().setAsFirstSibling();
    expectWalkOrder("a congressman first in the container");
    const std::vector<eng::GameObject*> living = bot::BotTargets::living();
    ASSERT_FALSE(living.empty());
    EXPECT_EQ(living.back(), voter);
    EXPECT_TRUE(bot::BotTargets::isCongressman(*voter));
}

TEST(ActorToolsNames, ContainsLowerIgnoresTheCaseOfTheText) {
    struct Case {
        const char* text;
        const char* part;
        bool found;
    };
    const Case cases[] = {
        {"Rifle_Shoot_Idle", "shoot", true}, {"RELOAD", "reload", true}, {"aim_rifle", "aim", true},
        {"Idle_Rifle", "shoot", false},      {"", "aim", false},          {"walk", "", true},
        {"sho", "shoot", false},             {"xSHOOTx", "shoot", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActorTools::containsLower(c.text, c.part), c.found) << c.text << " / " << c.part;
        EXPECT_EQ(ActorTools::containsLower(c.text, c.part), ActorTools::contains(ActorTools::lower(c.text), c.part))
            << c.text;
    }
}

}  // namespace
