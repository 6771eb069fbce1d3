// Actors on a baked navigation mesh: bandits walk round obstacles to their
// relax and shooting points, the pause freezes them, and the agent's stop,
// speed, velocity, warp, remaining distance and disabling mean the same on
// the mesh as on the straight line it walks without one.
#include <cmath>

#include "ActorScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurfaceSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"

using BS = BanditBase::BanditState;

namespace {

// The wall the actors must go round: x in [-3, 3], z in [-0.5, 0.5], 2 high.
bool insideWall(const eng::Vec3& p) { return std::abs(p.x) < 3.0f && std::abs(p.z) < 0.5f; }

// Fixture for walking actors. Nothing is baked until a test calls bakeTown, so a class built on
// this one can also run its agents without a mesh, as AgentControls does.
class ActorNavigation : public test::ActorScene {
protected:
    // The floor becomes walkable ground; a wall stands across the z axis.
    void bakeTown() {
        // Floor and wall must both carry their surface source before rebuild runs at the end,
        // because the bake works from the sources present at that moment. With walkable set to
        // false the wall blocks the ground instead of adding a second walkable top.
        level->findChild("floor")->addComponent<eng::NavMeshSurfaceSource>();
        eng::GameObject* wall = eng::createObject("wall", &level->transform());
        // Centred at height 1 and 2 high, the wall stands on the floor. Its size of 6 by 1 on the
        // ground gives x from -3 to 3 and z from -0.5 to 0.5, the same box that insideWall tests,
        // so the two must be changed together.
        wall->transform().setPosition({0, 1, 0});
        wall->addComponent<eng::BoxCollider>()->size = eng::Vec3(6, 2, 1);
        wall->addComponent<eng::NavMeshSurfaceSource>()->walkable = false;
        // A failed ASSERT leaves only this helper, not the test that called it, which is why
        // several callers check walksNavMesh again for themselves.
        ASSERT_TRUE(eng::NavMesh::rebuild());
    }

    // Steps until `done`, noting whether the actor ever stood inside the wall.
    bool walkUntil(const eng::Transform& actor, const std::function<bool()>& done, float seconds) {
        // The wall check comes before done(), so the position on the final step is judged as well.
        return runUntil([&] {
            throughWall |= insideWall(actor.position());
            return done();
        }, seconds);
    }
    // Sticky: one step inside the wall keeps it true for the rest of the test. It is not reset
    // between walkUntil calls, and each test starts with a fresh fixture.
    bool throughWall = false;
};

TEST_F(ActorNavigation, ABanditWalksRoundTheWallToARelaxPointBehindIt) {
    bakeTown();
    eng::GameObject* relax = path("relax", {{"w5", 0, 4}});
    BanditBase* b = bandit("bandit_rifle", {0, 0, -4}, [&](BanditBase& bb) {
        bb.banditRelaxType = BanditBase::relaxType::walk;
        bb.speedRelax = 3;
        bb.wayPointsRelax = relax;
    });
    startLevel();
    ActorAgent* agent = b->getComponent<ActorAgent>();
    ASSERT_TRUE(agent->walksNavMesh());
    // The straight line from z -4 to 4 is 8 long. Round a wall end at x = 3 it is at least 4.6 to
    // the near corner, 1 along the end and 4.6 on to the goal, about 10.2, so a value above 10
    // proves that the path bends.
    EXPECT_GT(agent->remainingDistance(), 8.0f + 2.0f) << "the way round is longer than the straight line";

    // The point "w5" is a waiting point, so idle means the bandit has arrived. At speed 3 the way
    // takes about 3.5 seconds, well inside the limit of 15.
    ASSERT_TRUE(walkUntil(b->transform(), [&] { return b->state() == BS::idle; }, 15));
    EXPECT_FALSE(throughWall);
    EXPECT_LT(glm::length(b->transform().position() - eng::Vec3(0, 0, 4)), 0.3f);
}

TEST_F(ActorNavigation, AnAlarmedRunnerReachesItsShootingPointRoundTheWall) {
    bakeTown();
    eng::GameObject* attack = path("attack", {{"s2", 1, 4}});
    // The line from (-1, -4) to (1, 4) passes through the origin, the middle of the wall, so a
    // runner that ignored the mesh would be caught by throughWall.
    BanditBase* b = bandit("bandit_rifle", {-1, 0, -4}, [&](BanditBase& bb) {
        bb.banditAttemptType = BanditBase::attemptType::run;
        bb.speedAttempy = 4;
        bb.wayPointsAttempt = attack;
    });
    startLevel();
    alarm();
    ASSERT_TRUE(walkUntil(b->transform(), [&] { return b->state() == BS::shot; }, 15));
    EXPECT_FALSE(throughWall);
    EXPECT_LT(glm::length(b->transform().position() - eng::Vec3(1, 0, 4)), 0.3f);
    // Reaching the shot state is not yet a shot, so the run goes on until the spy has recorded one
    // near the point.
    ASSERT_TRUE(runUntil([&] { return b->getComponent<test::ShotSpy>()->shotsNear({1, 0, 4}) >= 1; }, 10))
        << "it shoots from the point it ran to";
}

TEST_F(ActorNavigation, ThePauseFreezesAMeshWalkerAndResumingKeepsItsSpeed) {
    bakeTown();
    eng::GameObject* relax = path("relax", {{"p1", 0, 6}});
    BanditBase* b = bandit("bandit_rifle", {0, 0, -8}, [&](BanditBase& bb) {
        bb.banditRelaxType = BanditBase::relaxType::walk;
        bb.speedRelax = 2;
        bb.wayPointsRelax = relax;
    });
    startLevel();
    ActorAgent* agent = b->getComponent<ActorAgent>();
    ASSERT_TRUE(agent->walksNavMesh());
    // The first half second gets the start of the walk out of the way, so that pace is measured at
    // full speed: 2 units a second for 0.5 s gives 1.0. The near corner of the wall is about 8
    // units off, so these stretches lie on one straight leg and the displacement equals the
    // distance walked.
    seconds(0.5f);
    eng::Vec3 before = b->transform().position();
    seconds(0.5f);
    const float pace = glm::length(b->transform().position() - before);
    ASSERT_NEAR(pace, 1.0f, 0.1f);

    gc->pause = true;
    // One frame lets the pause reach the agent before the reference position is taken; movement
    // within that frame is not counted against it.
    frames(1);
    const eng::Vec3 frozenAt = b->transform().position();
    seconds(1);
    EXPECT_LT(glm::length(b->transform().position() - frozenAt), 1e-4f);
    EXPECT_LT(glm::length(agent->velocity()), 1e-4f);

    gc->pause = false;
    frames(1);
    // The pause must hand back the speed the bandit had, neither zero nor a default, and must
    // leave the agent on the mesh.
    EXPECT_FLOAT_EQ(agent->speed, 2.0f);
    EXPECT_TRUE(agent->walksNavMesh());
    before = b->transform().position();
    seconds(0.5f);
    EXPECT_NEAR(glm::length(b->transform().position() - before), pace, 0.05f);
}

// The agent's controls, once without a mesh (straight line) and once on one.
class AgentControls : public ActorNavigation, public ::testing::WithParamInterface<bool> {
protected:
    // The base SetUp comes first because bakeTown needs the level, and the mesh is baked before
    // the agent exists. A fatal failure in here keeps the test body from running, so the tests can
    // rely on agent being set and on the right way of walking.
    void SetUp() override {
        ActorNavigation::SetUp();
        if (GetParam()) bakeTown();
        // Beside the wall, so both ways are the same straight line.
        eng::GameObject* go = eng::createObject("walker", &level->transform());
        // At x = 6 the walker is 3 units clear of the wall's end, so the mesh route is the same
        // straight 8 units as without a mesh and both runs can share their numbers.
        go->transform().setPosition(start);
        agent = go->addComponent<ActorAgent>();
        agent->speed = 2;
        agent->setDestination(goal);
        // Every test body therefore starts one frame into the walk, which
        // RemainingDistanceFollowsTheWalkAndIsZeroWithoutAPath takes into account.
        frames(1);
        ASSERT_EQ(agent->walksNavMesh(), GetParam());
    }
    eng::Vec3 position() const { return agent->transform().position(); }
    // Apart on the ground plane; both stand on the floor, neither above nor below it.
    static float apart(const eng::Vec3& a, const eng::Vec3& b) {
        EXPECT_NEAR(a.y, b.y, 0.02f);
        return glm::length(eng::Vec2(a.x - b.x, a.z - b.z));
    }
    const eng::Vec3 start{6, 0, -4};
    const eng::Vec3 goal{6, 0, 4};
    ActorAgent* agent = nullptr;
};

TEST_P(AgentControls, StopsWithinItsStoppingDistanceAndStays) {
    EXPECT_LT(apart(agent->destination(), goal), 0.02f);
    agent->stoppingDistance = 1.5f;
    // The agent has 8 - 1.5 = 6.5 units to go, 3.25 seconds at speed 2, so after 6 seconds it
    // should have been standing for a while.
    seconds(6);
    const eng::Vec3 end = position();
    EXPECT_NEAR(apart(end, goal), 1.5f, 0.1f);
    EXPECT_LT(glm::length(agent->velocity()), 1e-4f);
    seconds(1);
    EXPECT_LT(glm::length(position() - end), 1e-4f);
}

TEST_P(AgentControls, RemainingDistanceFollowsTheWalkAndIsZeroWithoutAPath) {
    EXPECT_NEAR(agent->remainingDistance(), glm::length(goal - position()), 0.1f);
    seconds(1);
    // One second at speed 2 takes off 2 units and the frame spent in SetUp another 2/60, which
    // leaves about 5.97 of the 8.
    EXPECT_NEAR(agent->remainingDistance(), 8.0f - 2.0f - 2.0f / 60, 0.15f);

    eng::GameObject* idle = eng::createObject("idle", &level->transform());
    idle->transform().setPosition({6, 0, -6});
    // This agent was never given a destination, and the answer must be exactly zero at once,
    // before a frame has run.
    EXPECT_EQ(idle->addComponent<ActorAgent>()->remainingDistance(), 0.0f);
}

TEST_P(AgentControls, IsStoppedHaltsAtOnceAndClearingItWalksOnAtFullSpeed) {
    seconds(0.5f);
    agent->isStopped = true;
    // The velocity is cleared along with the flag, so no leftover motion carries the agent on; the
    // halt tested here is that of both calls together.
    agent->setVelocity(eng::Vec3(0));
    frames(1);
    const eng::Vec3 held = position();
    seconds(1);
    EXPECT_LT(glm::length(position() - held), 1e-4f);
    EXPECT_LT(glm::length(agent->velocity()), 1e-4f);
    EXPECT_TRUE(agent->hasPath()) << "stopping keeps the destination";

    agent->isStopped = false;
    frames(2);
    EXPECT_NEAR(glm::length(agent->velocity()), 2.0f, 0.01f);
    const eng::Vec3 moving = position();
    seconds(0.5f);
    EXPECT_NEAR(glm::length(position() - moving), 1.0f, 0.05f);
}

TEST_P(AgentControls, SpeedZeroFreezesAndTheOldSpeedResumes) {
    seconds(0.5f);
    // Unlike the isStopped test, nothing else is touched: the destination is not set again, so the
    // walk after line up with speed 2 must come from the path the agent kept.
    agent->speed = 0;
    frames(1);
    const eng::Vec3 held = position();
    seconds(1);
    EXPECT_LT(glm::length(position() - held), 1e-4f);
    agent->speed = 2;
    frames(1);
    const eng::Vec3 moving = position();
    seconds(0.5f);
    EXPECT_NEAR(glm::length(position() - moving), 1.0f, 0.05f);
}

TEST_P(AgentControls, WarpMovesWithoutWalkingAndKeepsTheDestination) {
    // From z = 2 the goal is 2 units away, whatever was walked before. The checks up to the
    // remaining distance run without a frame in between, so warp itself must leave the agent in
    // place with no velocity.
    agent->warp({6, 0, 2});
    EXPECT_LT(apart(position(), {6, 0, 2}), 0.05f);
    EXPECT_LT(glm::length(agent->velocity()), 1e-4f);
    EXPECT_NEAR(agent->remainingDistance(), 2.0f, 0.1f);
    seconds(1.5f);
    EXPECT_LT(apart(position(), goal), 0.05f) << "it walks on to where it was going";
}

TEST_P(AgentControls, ADisabledAgentStandsAndWalksOnWhenEnabled) {
    seconds(0.5f);
    agent->setEnabled(false);
    // No frame has run since the agent was disabled, so the velocity must read zero straight away.
    EXPECT_LT(glm::length(agent->velocity()), 1e-4f);
    const eng::Vec3 held = position();
    seconds(1);
    EXPECT_LT(glm::length(position() - held), 1e-4f);

    agent->setEnabled(true);
    // About 1 unit was walked before the stop. The 7 left take 3.5 seconds, so 4 are enough only
    // if the agent sets off again promptly.
    seconds(4);
    EXPECT_LT(apart(position(), goal), 0.05f);
    EXPECT_EQ(agent->walksNavMesh(), GetParam());
}

TEST_P(AgentControls, ARebakedMeshMidWalkDoesNotLoseTheDestination) {
    seconds(0.5f);
    // In the run without a mesh no surface was set up by bakeTown, and the rebuild must not move
    // the agent off its straight line; in the other run it has to find its way on the new mesh by
    // itself.
    eng::NavMesh::rebuild();
    seconds(4);
    EXPECT_LT(apart(position(), goal), 0.05f);
    EXPECT_EQ(agent->walksNavMesh(), GetParam());
}

// Runs each AgentControls test twice, first on the straight line and then on the mesh, with the
// way shown in the test's name.
INSTANTIATE_TEST_SUITE_P(Ways, AgentControls, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OnTheMesh") : std::string("StraightLine");
                         });

}  // namespace
