// The bandits and civilians of the first three levels: they walk the level's
// navigation mesh, calm and alarmed, and the civilians are named so the looks
// randomisers tell men from women: a man is exactly "civil_man" (his hat is
// left to chance, his face is one of the men's), a woman's name never holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/CivilBase.h"
#include "game/core/GameControll.h"
#include "support/EngineTest.h"

namespace {

using Json = nlohmann::json;

class LevelActors : public test::EngineTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(GetParam()));
        frames(2);
        eng::GameObject* level = eng::GameObject::find("Level_objects");
        ASSERT_TRUE(level);
        enemy = level->findChild("enemy");
        ASSERT_TRUE(enemy);
    }
    // Every agent with somewhere to go walks the mesh; none fell back to a straight line.
    void expectWalkersOnTheMesh(int& walkers) {
        for (ActorAgent* agent : enemy->getComponentsInChildren<ActorAgent>()) {
            if (!agent->isActiveAndEnabled() || !agent->hasPath()) continue;
            ++walkers;
            EXPECT_TRUE(agent->walksNavMesh()) << agent->gameObject().name();
        }
        EXPECT_FALSE(eng::Debug::contains("walking straight"));
    }
    eng::GameObject* enemy = nullptr;
};

TEST_P(LevelActors, WalkTheNavigationMeshCalmAndAlarmed) {
    ASSERT_TRUE(eng::NavMesh::isBuilt());
    int calm = 0;
    expectWalkersOnTheMesh(calm);
    EXPECT_GT(calm, 0) << "someone strolls while the level is calm";

    ASSERT_TRUE(GameControll::gameControll);
    GameControll::gameControll->OnAttemptEvent.raise();
    frames(3);
    int alarmed = 0;
    expectWalkersOnTheMesh(alarmed);
    EXPECT_GT(alarmed, 0) << "someone runs once the alarm is up";
}

TEST_P(LevelActors, CiviliansAreNamedForTheLooksOfTheirPrefab) {
    Json recipe = Json::parse(test::readFile(std::string(MARKSMAN_CONTENT_DIR) + "/recipes/" + GetParam() + ".json"),
                              nullptr, false);
    ASSERT_TRUE(recipe.is_object());
    std::vector<bool> men;
    for (const Json& c : recipe.value("civilians", Json::array()))
        men.push_back(c["prefab"].get<std::string>().find("/civil_man") != std::string::npos);
    ASSERT_FALSE(men.empty());

    std::vector<CivilBase*> civilians = enemy->getComponentsInChildren<CivilBase>();
    ASSERT_EQ(civilians.size(), men.size());
    for (size_t i = 0; i < men.size(); ++i) {
        const std::string& name = civilians[i]->gameObject().name();
        if (men[i])
            EXPECT_EQ(name, "civil_man");
        else
            EXPECT_EQ(name.find("civil_man"), std::string::npos) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelActors, ::testing::Values("level_1", "level_2", "level_3"));

}  // namespace
