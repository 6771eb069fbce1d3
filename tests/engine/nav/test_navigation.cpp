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
        // The box is 1 high and centred on its object, so a centre at -0.5 puts the top at 0. The
        // wall below is 2 high and centred at 1, so it stands on that top.
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->size = {20, 1, 20};
        floor->addComponent<NavMeshSurfaceSource>();
        GameObject* wall = createObject("wall");
        wall->transform().setPosition({0, 1, 0});
        wall->addComponent<BoxCollider>()->size = {1, 2, 8};
        // The wall still takes part in the bake, but as an obstacle: it cuts a hole in the floor's
        // mesh and gives no surface of its own to walk on.
        wall->addComponent<NavMeshSurfaceSource>()->walkable = false;
        // The bake comes after both objects are in place, since it works from what is there at
        // that moment. A failure here keeps the test's body from running.
        ASSERT_TRUE(NavMesh::rebuild());
    }
    // The position is set before the agent is added, so the agent begins its life at p and not at
    // the origin, which lies inside the wall.
    NavMeshAgent* agentAt(const Vec3& p) {
        GameObject* go = createObject("bandit");
        go->transform().setPosition(p);
        return go->addComponent<NavMeshAgent>();
    }
    // Looks at x and z only, whatever the height. The margin widens the wall on all sides, so an
    // agent that merely grazes it is caught as well.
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
    // Touching the wall's corners at z = 4, the way would be about 5.41 + 1 + 5.41 = 11.8. The
    // distance kept from the wall brings it over 12.
    EXPECT_GT(agent->remainingDistance(), 10.0f + 2.0f);  // the way round is longer than the straight line
    float widest = 0;
    bool walkedThroughWall = false;
    // The limit is 10 seconds of frames, enough for 40 units at speed 4, so an agent that gets
    // stuck fails the checks below instead of looping for ever.
    for (int i = 0; i < 60 * 10 && agent->remainingDistance() > agent->stoppingDistance; ++i) {
        frames(1);
        Vec3 p = agent->transform().position();
        widest = std::max(widest, std::abs(p.z));
        walkedThroughWall |= insideWall(p, 0.1f);
    }
    Vec3 end = agent->transform().position();
    EXPECT_FALSE(walkedThroughWall);
    // The wall ends at z = 4 on both sides, so going further out than that shows that the agent
    // really went round one end.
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
    // Compared exactly, without a tolerance: a disabled agent must not write the position at all.
    // It also gives up its path, so it needs a new destination after being enabled.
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
    // isStopped alone lets the agent brake over time. Setting the velocity to zero as well ends
    // the movement now, so that after two frames the position can be compared exactly.
    agent->setVelocity(Vec3(0));
    frames(2);
    Vec3 p = agent->transform().position();
    frames(30);
    EXPECT_EQ(agent->transform().position(), p);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vec3(0));
    // No new setDestination follows, so the agent can only walk on if it kept its path through the
    // stop. Half a second at 3.5 a second leaves ample room for the 0.5 asked for.
    agent->isStopped = false;
    frames(30);
    EXPECT_GT(agent->transform().position().x, p.x + 0.5f);
}

TEST_F(Navigation, HandMovesWarpsAndBaseOffset) {
    NavMeshAgent* agent = agentAt({-5, 0, -6});
    // The object is held 1 above the mesh, so a warp to a height of 1.5 over a floor at 0 leaves
    // it at 1. Hand moves and the final check below use that same height of 1.
    agent->baseOffset = 1;
    ASSERT_TRUE(agent->warp({7, 1.5f, 7}));  // dropped onto the floor below
    EXPECT_NEAR(agent->transform().position().x, 7, 1e-3f);
    EXPECT_NEAR(agent->transform().position().y, 1, 0.15f);
    // A failed warp must leave the agent on the mesh where it was, as the next call still expects
    // a path from there.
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
    // The point is 5 above the floor and the search reaches only 3. The same hit object was filled
    // by the call before, so its hit flag must be reset and not left true.
    EXPECT_FALSE(NavMesh::samplePosition({3, 5, 3}, hit, 3));
    EXPECT_FALSE(hit.hit);
    // On top of the wall is not walkable: the nearest mesh is beside it.
    ASSERT_TRUE(NavMesh::samplePosition({0, 0, 0}, hit, 3));
    EXPECT_GT(std::abs(hit.position.x), 0.5f);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    // The first and last corners are the start and the goal at z = 0, so they are skipped. Those
    // in between must lie beyond the wall's ends.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GT(std::abs(path.corners[i].z), 4.0f);
    // x = -50 is far off the floor, which ends at -10, so there is no place to start from and the
    // call fails instead of giving a partial path.
    EXPECT_FALSE(NavMesh::calculatePath({-50, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
}

TEST_F(Navigation, UnreachableTargetGivesAPartialPathToTheNearestPoint) {
    GameObject* island = createObject("island");
    island->transform().setPosition({30, -0.5f, 0});
    island->addComponent<BoxCollider>()->size = {6, 1, 6};
    island->addComponent<NavMeshSurfaceSource>();
    // The mesh from SetUp does not know the island, so it is baked again. The island spans x from
    // 27 to 33 and the floor ends at 10, which leaves a gap no path can cross.
    ASSERT_TRUE(NavMesh::rebuild());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({-5, 0, 0}, {30, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, 10.5f);
    NavMeshAgent* agent = agentAt({5, 0, 6});
    ASSERT_TRUE(agent->setDestination({30, 0, 0}));
    // The agent does not keep the point it was given: its destination becomes the end of what it
    // can reach, near the floor's edge.
    EXPECT_LT(agent->destination().x, 10.5f);
}

TEST_F(Navigation, SceneWithoutWalkableGroundHasNoMeshAndAgentsSayWhy) {
    destroyImmediate(GameObject::find("floor"));
    // Only the wall is left, and it is not walkable. The failed bake must also drop the mesh built
    // in SetUp, or agents would go on walking on a floor that is gone.
    EXPECT_FALSE(NavMesh::rebuild());
    EXPECT_FALSE(NavMesh::isBuilt());
    NavMeshAgent* agent = agentAt({0, 0, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({1, 0, 1}));
    EXPECT_TRUE(Debug::contains("setDestination needs an active agent on a navigation mesh"));
    frames(5);  // and nothing breaks while it waits
}

TEST_F(Navigation, SceneLoadBakesTheMesh) {
    // Clears away the fixture's objects and its mesh. Adding a surface does not bake one by
    // itself, as the first check shows, so the mesh found at the end comes from the scene
    // notification.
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
        // The goals run in the opposite order to the starts, so the agents' ways cross: the one
        // from z = -6 heads for 6 and the one from 6 heads for -6.
        for (size_t i = 0; i < agents.size(); ++i) agents[i]->setDestination({6, 0, 6 - 4.0f * float(i)});
        frames(90);
        for (auto* a : agents) {
            out.push_back(a->transform().position());
            // Removed so that the second run starts with an empty floor like the first. Agents
            // left over could get in the way of the new ones.
            destroyImmediate(&a->gameObject());
        }
        return out;
    };
    // Positions are compared exactly, so even a rounding difference between the two runs counts as
    // a failure.
    EXPECT_EQ(run(), run());
}

// An agent interrupted mid-walk (a new destination, a hand move, a stop, a
// switch off and on) walks what is left of its way as it is then: each frame
// the distance it reports left matches a fresh path from where it stands, and
// it ends where the last order sends it.
TEST_F(Navigation, InterruptedWalksKeepTheirRemainingWayTrue) {
    struct Case {
        const char* what;
        void (*interrupt)(NavMeshAgent&);
        Vec3 end;
    };
    const Case cases[] = {
        {"a new destination across the wall", [](NavMeshAgent& a) { a.setDestination({-5, 0, -6}); }, {-5, 0, -6}},
        {"moved by hand past the wall", [](NavMeshAgent& a) { a.transform().setPosition({5, 0, 7}); }, {5, 0, 1}},
        {"stopped a while, then going on",
         [](NavMeshAgent& a) {
             a.isStopped = true;
             // The lambda captures nothing, so that it fits a plain function pointer, and cannot
             // reach the fixture's frames(). It steps the world directly instead.
             World::get().stepFrames(20);
             a.isStopped = false;
         },
         {5, 0, 1}},
        {"switched off and on, then sent again",
         [](NavMeshAgent& a) {
             a.setEnabled(false);
             World::get().stepFrames(5);
             a.setEnabled(true);
             // Switching the agent off dropped its path, so this row has to send it again, whereas
             // the stopped agent above goes on by itself.
             a.setDestination({6, 0, -2});
         },
         {6, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* agent = agentAt({-5, 0, 1});
        agent->speed = 4;
        ASSERT_TRUE(agent->setDestination({5, 0, 1}));
        // At speed 4, 25 frames cover at most about 1.7 units, so the agent is still on its first
        // stretch in front of the wall when it is interrupted.
        frames(25);
        c.interrupt(*agent);
        float worst = 0;
        for (int i = 0; i < 60 * 8 && agent->remainingDistance() > 0.05f; ++i) {
            frames(1);
            // On arrival the agent may have no path left to measure, so the last frame is not
            // compared.
            if (!agent->hasPath() || agent->remainingDistance() <= 0.05f) continue;
            NavMeshPath path;
            // The path is worked out anew from where the agent stands to its present destination,
            // which an interruption may have changed. Its length is the measure for the distance
            // the agent reports.
            ASSERT_TRUE(NavMesh::calculatePath(agent->transform().position(), agent->destination(), NavMesh::AllAreas, path));
            float length = 0;
            for (size_t k = 1; k < path.corners.size(); ++k) length += glm::length(path.corners[k] - path.corners[k - 1]);
            // Only the largest difference is kept and checked once after the walk, so one bad
            // stretch gives one failure and not hundreds.
            worst = std::max(worst, std::abs(length - agent->remainingDistance()));
            EXPECT_FALSE(insideWall(agent->transform().position(), 0.1f));
        }
        EXPECT_LT(worst, 0.3f);
        EXPECT_LT(glm::length(agent->transform().position() - c.end), 0.3f);
        // Removed so that the next case starts from the same place without a second agent standing
        // near its way.
        destroyImmediate(&agent->gameObject());
    }
}

}  // namespace
