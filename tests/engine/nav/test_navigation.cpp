// Navigation: the mesh baked from marked geometry, queries on it and agents walking it.
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurfaceSource.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

class Navigation : public test::EngineTest {
protected:
    // A 20 x 20 floor with its top at y = 0 and a wall across the middle,
    // x in [-0.5, 0.5], z in [-4, 4], 2 high.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* floor = createObject("floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->size = {20, 1, 20};
        floor->addComponent<NavMeshSurfaceSource>();
        GameObject* wall = createObject("wall");
        wall->transform().setPosition({0, 1, 0});
        wall->addComponent<BoxCollider>()->size = {1, 2, 8};
        wall->addComponent<NavMeshSurfaceSource>()->walkable = false;
        ASSERT_TRUE(NavMesh::rebuild());
    }
    NavMeshAgent* agentAt(const Vec3& p) {
        GameObject* go = createObject("bandit");
        go->transform().setPosition(p);
        return go->addComponent<NavMeshAgent>();
    }
    static bool insideWall(const Vec3& p, float margin) {
        return std::abs(p.x) < 0.5f + margin && std::abs(p.z) < 4.0f + margin;
    }
};

TEST_F(Navigation, AgentWalksRoundTheWallAndStopsWithinStoppingDistance) {
    NavMeshAgent* agent = agentAt({-5, 0, 1});
    agent->stoppingDistance = 0.5f;
    agent->speed = 4;
    ASSERT_TRUE(agent->setDestination({5, 0, 1}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_GT(agent->remainingDistance(), 10.0f + 2.0f);  // the way round is longer than the straight line
    float widest = 0;
    bool walkedThroughWall = false;
    for (int i = 0; i < 60 * 10 && agent->remainingDistance() > agent->stoppingDistance; ++i) {
        frames(1);
        Vec3 p = agent->transform().position();
        widest = std::max(widest, std::abs(p.z));
        walkedThroughWall |= insideWall(p, 0.1f);
    }
    Vec3 end = agent->transform().position();
    EXPECT_FALSE(walkedThroughWall);
    EXPECT_GT(widest, 4.0f);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance + 1e-3f);
    EXPECT_LT(glm::length(end - Vec3(5, 0, 1)), agent->stoppingDistance + 0.2f);
    EXPECT_NEAR(end.y, 0, 0.15f);
    // Once there it stays.
    frames(30);
    EXPECT_LT(glm::length(agent->transform().position() - end), 0.05f);
    // And it faces the way it last walked: roughly +X, towards the goal.
    EXPECT_GT(agent->transform().forward().x, 0.3f);
}

TEST_F(Navigation, DisabledAgentLeavesItsObjectWhereItIs) {
    NavMeshAgent* agent = agentAt({-5, 0, 1});
    ASSERT_TRUE(agent->setDestination({5, 0, 1}));
    frames(20);
    Vec3 p = agent->transform().position();
    EXPECT_GT(glm::length(p - Vec3(-5, 0, 1)), 0.1f);
    agent->setEnabled(false);
    frames(60);
    EXPECT_EQ(agent->transform().position(), p);
    EXPECT_FALSE(agent->hasPath());
    // Moved while disabled, enabled again, it starts from the new place.
    agent->transform().setPosition({-6, 0, -6});
    agent->setEnabled(true);
    ASSERT_TRUE(agent->setDestination({-6, 0, -2}));
    frames(120);
    EXPECT_LT(glm::length(agent->transform().position() - Vec3(-6, 0, -2)), 0.3f);
}

TEST_F(Navigation, StoppedAgentBrakesAndKeepsItsPath) {
    NavMeshAgent* agent = agentAt({-5, 0, -6});
    agent->acceleration = 100;
    ASSERT_TRUE(agent->setDestination({5, 0, -6}));
    frames(30);
    agent->isStopped = true;
    agent->setVelocity(Vec3(0));
    frames(2);
    Vec3 p = agent->transform().position();
    frames(30);
    EXPECT_EQ(agent->transform().position(), p);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vec3(0));
    agent->isStopped = false;
    frames(30);
    EXPECT_GT(agent->transform().position().x, p.x + 0.5f);
}

TEST_F(Navigation, HandMovesWarpsAndBaseOffset) {
    NavMeshAgent* agent = agentAt({-5, 0, -6});
    agent->baseOffset = 1;
    ASSERT_TRUE(agent->warp({7, 1.5f, 7}));  // dropped onto the floor below
    EXPECT_NEAR(agent->transform().position().x, 7, 1e-3f);
    EXPECT_NEAR(agent->transform().position().y, 1, 0.15f);
    EXPECT_FALSE(agent->warp({100, 0, 100}));  // nowhere near the mesh
    ASSERT_TRUE(agent->setDestination({7, 0, 3}));
    frames(10);
    // Moved by hand mid-walk: it carries on from there.
    agent->transform().setPosition({-7, 1, 3});
    frames(60 * 7);  // round the wall: about 17 units at 3.5 a second
    EXPECT_LT(glm::length(agent->transform().position() - Vec3(7, 1, 3)), 0.3f);
}

TEST_F(Navigation, SampleAndPathQueries) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::samplePosition({3, 2, 3}, hit, 3));
    EXPECT_NEAR(hit.position.x, 3, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_NEAR(hit.distance, 2, 0.15f);
    EXPECT_FALSE(NavMesh::samplePosition({3, 5, 3}, hit, 3));
    EXPECT_FALSE(hit.hit);
    // On top of the wall is not walkable: the nearest mesh is beside it.
    ASSERT_TRUE(NavMesh::samplePosition({0, 0, 0}, hit, 3));
    EXPECT_GT(std::abs(hit.position.x), 0.5f);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GT(std::abs(path.corners[i].z), 4.0f);
    EXPECT_FALSE(NavMesh::calculatePath({-50, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
}

TEST_F(Navigation, UnreachableTargetGivesAPartialPathToTheNearestPoint) {
    GameObject* island = createObject("island");
    island->transform().setPosition({30, -0.5f, 0});
    island->addComponent<BoxCollider>()->size = {6, 1, 6};
    island->addComponent<NavMeshSurfaceSource>();
    ASSERT_TRUE(NavMesh::rebuild());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({-5, 0, 0}, {30, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, 10.5f);
    NavMeshAgent* agent = agentAt({5, 0, 6});
    ASSERT_TRUE(agent->setDestination({30, 0, 0}));
    EXPECT_LT(agent->destination().x, 10.5f);
}

TEST_F(Navigation, SceneWithoutWalkableGroundHasNoMeshAndAgentsSayWhy) {
    destroyImmediate(GameObject::find("floor"));
    EXPECT_FALSE(NavMesh::rebuild());
    EXPECT_FALSE(NavMesh::isBuilt());
    NavMeshAgent* agent = agentAt({0, 0, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({1, 0, 1}));
    EXPECT_TRUE(Debug::contains("setDestination needs an active agent on a navigation mesh"));
    frames(5);  // and nothing breaks while it waits
}

TEST_F(Navigation, SceneLoadBakesTheMesh) {
    World::get().reset();
    GameObject* floor = createObject("floor");
    floor->addComponent<NavMeshSurfaceSource>()->size = {10, 0.2f, 10};
    EXPECT_FALSE(NavMesh::isBuilt());
    World::get().notifySceneLoaded(World::get().activeScene());
    EXPECT_TRUE(NavMesh::isBuilt());
}

TEST_F(Navigation, SameInputsWalkTheSameWay) {
    auto run = [this] {
        std::vector<Vec3> out;
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 4; ++i) agents.push_back(agentAt({-6, 0, -6 + 4.0f * float(i)}));
        for (size_t i = 0; i < agents.size(); ++i) agents[i]->setDestination({6, 0, 6 - 4.0f * float(i)});
        frames(90);
        for (auto* a : agents) {
            out.push_back(a->transform().position());
            destroyImmediate(&a->gameObject());
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
