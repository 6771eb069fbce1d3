// The props of the shipped levels: glass in the windows and shop fronts,
// smokers holding their cigarettes, and in level 5 the barrels, the hoist
// trap, the safe area and the key the depot lesson is built on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/dev/BotBarrels.h"
#include "game/player/HitReactions.h"
#include "game/props/Barrel_explosiv.h"
#include "game/props/BrokenGlass.h"
#include "game/props/SaveArea.h"
#include "game/props/TrapsActivation.h"
#include "support/EngineTest.h"

namespace {

// Loads shipped levels and checks their props in two ways: by the objects and flags found in the
// scene, and by setting a hazard off and counting who is dead once the simulation has run on. The
// fixture supplies the loading and the lookups by type and name. Each test calls load() first,
// because the lookups search whatever scene is current.
class LevelProps : public test::EngineTest, public ::testing::WithParamInterface<std::string> {
protected:
    // ASSERT_TRUE needs a function returning void, and a failure here returns from load() only,
    // not from the test that called it.
    void load(const std::string& scene) {
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene));
        frames(2);
    }
    static std::vector<BanditBase*> bandits() { return eng::findObjectsOfType<BanditBase>(); }
    static BanditBase* bandit(const std::string& name) {
        for (BanditBase* b : bandits())
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    static eng::Vec3 eye() { return eng::Camera::main()->transform().position(); }
};

TEST_P(LevelProps, WindowsAndShopFrontsAreGlazedAndSmokersHoldTheirCigarettes) {
    load(GetParam());
    int windows = 0, shops = 0;
    for (BrokenGlass* g : eng::findObjectsOfType<BrokenGlass>()) {
        const std::string& n = g->gameObject().name();
        // rfind with position 0 can match only at the start of the name, so this is a prefix test
        // that adds 0 or 1.
        windows += n.rfind("Pane_", 0) == 0;
        shops += n.rfind("ShopFront", 0) == 0;
        EXPECT_TRUE(g->gameObject().findChild("Glass")) << n << ": the part a bullet meets";
    }
    EXPECT_GT(windows, 4);
    EXPECT_GT(shops, 0);

    int smokers = 0;
    for (BanditBase* b : bandits()) {
        using Idle = BanditBase::idleTypeEnum;
        // Both halves are needed: a bandit with a smoking idle type whose relax type is not idle
        // must have his cigarette hidden.
        const bool smokes = b->banditRelaxType == BanditBase::relaxType::idle &&
                            (b->idleType == Idle::smoke || b->idleType == Idle::wall_smoke);
        eng::GameObject* cig = b->gameObject().findChild("SigaChecher/siga");
        // Smoker or not, a bandit must own the cigarette object, since only its active state tells
        // the two apart.
        ASSERT_NE(cig, nullptr) << b->gameObject().name();
        EXPECT_EQ(cig->activeInHierarchy(), smokes) << b->gameObject().name();
        smokers += smokes;
    }
    EXPECT_GT(smokers, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelProps, ::testing::Values("level_1", "level_2", "level_3", "level_5"));

// TEST_F supplies no parameter, so the tests of this fixture name their scene themselves and must
// not call GetParam().
class DepotLevel : public LevelProps {};

TEST_F(DepotLevel, ABarrelInReachTakesTheThreeBanditsAroundItAndNoCivilian) {
    load("level_5");
    bot::BotBarrels barrels;
    bot::BotBarrels::Choice choice = barrels.pick(eye(), 0);
    ASSERT_NE(choice.barrel, nullptr) << "a barrel worth a bullet, in the rifle's line";
    EXPECT_EQ(choice.bandits, 3);
    std::vector<BanditBase*> taken;
    // Starting from -1 makes the check for 0 prove that victims() really wrote the count.
    int civilians = -1;
    bot::BotBarrels::victims(*choice.barrel, taken, civilians);
    EXPECT_EQ(civilians, 0);

    // The real blast agrees with the bot's count, the neighbour included.
    EXPECT_TRUE(HitReactions::barrel(choice.barrel->gameObject()));
    seconds(1);
    int dead = 0;
    for (BanditBase* b : taken) dead += b->IsDead();
    EXPECT_EQ(dead, 3);
    int gone = 0;
    for (Barrel_explosiv* b : eng::findObjectsOfType<Barrel_explosiv>()) gone += b->_start && !b->doNotInteract;
    EXPECT_EQ(gone, 2) << "the second barrel went off in the chain";
    EXPECT_FALSE(bandit("Bandit_under_hoist")->IsDead()) << "the hoist is far from the barrels";
}

TEST_F(DepotLevel, TheHoistRopeDropsTheLoadOnTheBanditUnderIt) {
    load("level_5");
    eng::GameObject* trap = eng::GameObject::find("Trap_hoist");
    ASSERT_NE(trap, nullptr);
    BanditBase* under = bandit("Bandit_under_hoist");
    ASSERT_NE(under, nullptr);
    // An untouched second comes first, so that a load falling by itself is not mistaken for the
    // work of the rope.
    seconds(1);
    EXPECT_FALSE(under->IsDead());
    ASSERT_TRUE(HitReactions::trap(*trap->findChild("trigger/rope")));
    seconds(2);
    EXPECT_TRUE(under->IsDead());
    EXPECT_LT(trap->findChild("visualObject/load")->transform().position().y, 1.5f) << "the load lies in the street";
    int others = 0;
    for (BanditBase* b : bandits()) others += b != under && b->IsDead();
    EXPECT_EQ(others, 0);
}

TEST_F(DepotLevel, CarriesOneKeyAndAnArmedSafeAreaOnTheRunnersWay) {
    load("level_5");
    int keys = 0;
    for (BanditBase* b : bandits()) keys += b->haveKey;
    EXPECT_EQ(keys, 1) << "the chest room needs three keys by the end of level 5";
    eng::GameObject* area = eng::GameObject::find("saveArea_street");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->getComponent<SaveArea>()->start);
    BanditBase* runner = bandit("Bandit_key_keeper");
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->wayPointsAttempt);
    // Some leg of his run crosses the area.
    const eng::Vec3 c = area->transform().position();
    // His run is taken as a chain of legs: from where he stands to the first way point, then from
    // each way point to the next in child order.
    eng::Vec3 from = runner->transform().position();
    float nearest = 1e9f;
    for (eng::Transform* p : runner->wayPointsAttempt->transform().children()) {
        const eng::Vec3 to = p->position();
        const eng::Vec3 leg = to - from;
        // The point of the leg closest to the area, as a fraction held to 0..1 so that it stays
        // between the two ends. For a leg 10 long with the area 4 along it, 40 / 100 gives 0.4.
        // The 1e-6 floor avoids a division by zero when two points coincide.
        const float t = glm::clamp(glm::dot(c - from, leg) / std::max(glm::dot(leg, leg), 1e-6f), 0.0f, 1.0f);
        // Only x and z count, so a difference in height between the area and the path does not add
        // to the distance.
        nearest = std::min(nearest, glm::length(glm::vec2((from + leg * t - c).x, (from + leg * t - c).z)));
        from = to;
    }
    EXPECT_LT(nearest, 1.5f);
}

}  // namespace
