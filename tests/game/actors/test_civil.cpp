// Civilians in a small level: any hit kills and is counted against the
// player, the alarm sends runners along their escape paths and leaves the
// cowering ones where they are, placards and cargo are dropped.
#include <algorithm>
#include <cctype>

#include "ActorScene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/CivilBase.h"
#include "game/core/GameControll.h"

using CS = CivilBase::CivelState;

namespace {

// Shared fixture: on() makes a hit on a named bone and cargoRoute() lays out a carrier's path. The
// tests place civilians with civil(), change their settings in its callback, call startLevel(),
// and then move time on with seconds() or runUntil() before reading state back.
class Civilians : public test::ActorScene {
protected:
    // Fills in a hit by hand, so no ray has to be aimed at the bone. Only the transform and
    // rigidbody are set. A wrong bone path is reported but does not stop the test, which is why
    // the rigidbody lookup checks t again.
    static eng::RaycastHit on(CivilBase* c, const std::string& bone) {
        eng::RaycastHit hit;
        eng::Transform* t = c->transform().find(bone);
        EXPECT_NE(t, nullptr) << bone;
        hit.transform = t;
        hit.rigidbody = t ? t->gameObject().getComponent<eng::Rigidbody>() : nullptr;
        return hit;
    }
    // A cargo route: pick-up point "crl" (spot, then the piece on it), drop point "crp" (spot).
    eng::GameObject* cargoRoute() {
        // The numbers are x and z, so the carrier meets the pick-up at z 3 before the drop at z 7,
        // with plain points between and after them.
        eng::GameObject* route = path("cargo", {{"a", 0, 1}, {"crl", 0, 3}, {"b", 0, 5}, {"crp", 0, 7}, {"r_back", 0, 8}});
        eng::GameObject* pick = route->findChild("crl");
        eng::GameObject* spot = eng::createObject("spot", &pick->transform());
        spot->transform().setLocalPosition({0.5f, 0, 0});
        eng::GameObject* piece = eng::createObject("crate", &spot->transform());
        // Kinematic, so that gravity does not pull the crate off its spot before it is picked up.
        piece->addComponent<eng::Rigidbody>()->isKinematic = true;
        eng::createObject("spot", &route->findChild("crp")->transform())->transform().setLocalPosition({0.5f, 0, 0});
        return route;
    }
};

struct KillCase {
    // Becomes the suffix of the test name, so it must be unique and keep to letters, digits and
    // underscores.
    const char* what;
    const char* bone;  // nullptr: an explosion
    int damage;
    bool pellet;
    bool headShot;
};

// Civilians already brings the googletest base class, so the parameter is added through
// WithParamInterface; TestWithParam would add a second one.
class CivilKills : public Civilians, public ::testing::WithParamInterface<KillCase> {};

TEST_P(CivilKills, AnyHitKillsAndCountsAsACivilian) {
    const KillCase& c = GetParam();
    CivilBase* civ = civil("civil_man_fan", {0, 0, 0});
    int deaths = 0;
    // The handler refers to a local counter, so it is valid only while this test body runs.
    civ->OnDeadEvent.add(this, [&] { ++deaths; });
    startLevel();
    if (c.bone) civ->addDamage(on(civ, c.bone), {0, 8, -20}, c.damage, c.pellet, false, false);
    else civ->addDamageExplosuv(false);
    seconds(0.1f);
    // Hits the body once more after death. The death event and the kill count must both stay at 1,
    // which shows that a corpse is not counted again.
    civ->addDamage(on(civ, "root/hips"), {0, 8, -20}, 50, false, false, false);
    EXPECT_TRUE(civ->IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(gc->CivilKillCountInLeevl(), 1);
    EXPECT_EQ(gc->BanditKill(), 0);
    // The head and rifle_body cases do the same 100 damage, yet only the first expects a head
    // shot, so the bone must decide it and not the damage.
    EXPECT_EQ(gc->HeadShot(), c.headShot ? 1 : 0);
    // Once dead, the bodies under the root must be free for physics to move; one left kinematic
    // would hold its bone in place.
    for (eng::Rigidbody* body : civ->transform().find("root")->gameObject().getComponentsInChildren<eng::Rigidbody>(true))
        EXPECT_FALSE(body->isKinematic) << body->gameObject().name();
}

// The pellet case does just 1 damage, to show that the amount does not matter. The explosion has
// no bone and takes the other branch of the test, so its damage value is not used.
INSTANTIATE_TEST_SUITE_P(Hits, CivilKills,
                         ::testing::Values(KillCase{"one_pellet", "root/hips/spine1", 1, true, false},
                                           KillCase{"rifle_body", "root/hips/spine1/spine2/chest", 100, false, false},
                                           KillCase{"head", "root/hips/spine1/spine2/chest/neck/head", 100, false, true},
                                           KillCase{"explosion", nullptr, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Civilians, TheCongressmanCountsAsABandit) {
    CivilBase* civ = civil("civil_man_idle", {0, 0, 0}, [](CivilBase& c) { c.congressman = true; });
    startLevel();
    EXPECT_EQ(gc->BanditAll(), 1);
    civ->addDamageExplosuv(true);
    EXPECT_EQ(gc->BanditKill(), 1);
    EXPECT_EQ(gc->CivilKillCountInLeevl(), 0);
}

TEST_F(Civilians, RunnersFollowTheirEscapePathAndCowerAtItsEnd) {
    eng::GameObject* escape = path("escape", {{"e1", 4, 0}, {"e2", 4, 6}});
    CivilBase* civ = civil("civil_woman_talk", {0, 0, 0}, [&](CivilBase& c) {
        c.civilAttemptType = CivilBase::CivilAttemptType::run;
        c.wayPointsAttempt = escape;
    });
    startLevel();
    alarm();
    EXPECT_EQ(civ->state(), CS::run);
    // Starts far above the real distance of 4, so the first sample replaces it.
    float nearFirst = 100;
    // The condition also does the measuring: it updates the closest approach on every check before
    // it looks at the state. Running straight from the origin to the second point would pass no
    // nearer than about 3.3 to the first, so the 0.3 limit catches a skipped point.
    ASSERT_TRUE(runUntil([&] {
        nearFirst = std::min(nearFirst, glm::length(civ->transform().position() - eng::Vec3(4, 0, 0)));
        return civ->state() == CS::fear;
    }, 8));
    EXPECT_LT(nearFirst, 0.3f) << "it ran through the first point";
    EXPECT_LT(glm::length(civ->transform().position() - eng::Vec3(4, 0, 6)), 0.3f);
    const eng::Vec3 end = civ->transform().position();
    seconds(2);
    EXPECT_EQ(civ->transform().position(), end) << "and stays there";
}

TEST_F(Civilians, CoweringCiviliansStayWhereTheyAre) {
    // Placed away from the origin, so a civilian wrongly reset to zero would be about 2.8 off and
    // fail the distance check.
    CivilBase* civ = civil("civil_man_vote", {2, 0, 2});
    startLevel();
    alarm();
    seconds(3);
    EXPECT_TRUE(civ->IsAttempt());
    EXPECT_EQ(civ->state(), CS::fear);
    EXPECT_LT(glm::length(civ->transform().position() - eng::Vec3(2, 0, 2)), 0.01f);
}

TEST_F(Civilians, AProtestersPlacardFliesOffAtTheAlarm) {
    CivilBase* civ = civil("civil_man_streeamer", {0, 0, 0});
    startLevel();
    // Taken before the alarm, so the test goes on watching the same object after it changes
    // parent.
    eng::GameObject* sign = civ->plakat.get();
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->activeSelf());
    const eng::Vec3 before = sign->transform().position();
    alarm();
    // The sign has to hang under the enemy root and no longer under the civilian; otherwise it
    // would still be carried along by him.
    EXPECT_EQ(sign->transform().parent(), &enemy->transform());
    EXPECT_FALSE(sign->getComponent<eng::Rigidbody>()->isKinematic);
    seconds(1);
    EXPECT_GT(glm::length(sign->transform().position() - before), 0.3f);
    EXPECT_FALSE(civ->IsDead());
}

TEST_F(Civilians, AWalkerStopsAtWaitPoints) {
    // The comma is a decimal separator here: "w1,5" is a wait of 1.5 seconds.
    eng::GameObject* walk = path("walk", {{"w1,5", 0, 2}, {"end", 0, 4}});
    CivilBase* civ = civil("civil_man_walk", {0, 0, 0}, [&](CivilBase& c) { c.wayPointsRelax = walk; });
    startLevel();
    ASSERT_TRUE(runUntil([&] { return civ->state() == CS::idle; }, 4));
    // The two steps bracket the 1.5 second wait: still idle after 1.4, walking again after 1.6.
    seconds(1.4f);
    EXPECT_EQ(civ->state(), CS::idle);
    seconds(0.2f);
    EXPECT_EQ(civ->state(), CS::walk);
    ASSERT_TRUE(runUntil([&] { return civ->state() == CS::idle; }, 4)) << "the end of a path that does not loop";
    // Idle is also the state at the wait point, so the position tells the two stops apart: z 4 is
    // the end, z 2 the wait.
    EXPECT_NEAR(civ->transform().position().z, 4.0f, 0.25f);
}

TEST_F(Civilians, ACarrierTakesTheCrateFromThePickUpToTheDropPoint) {
    eng::GameObject* route = cargoRoute();
    // Looked up before the walk, because this path no longer leads to the crate once it has been
    // delivered.
    eng::GameObject* crate = route->findChild("crl/spot/crate");
    CivilBase* civ = civil("civil_man_cargo_noLoop", {0, 0, 0}, [&](CivilBase& c) { c.wayPointsRelax = route; });
    startLevel();
    std::vector<CS> seen;
    // Records a state only when it differs from the last one, so many frames of walking become one
    // entry. The run ends when the crate is on the drop spot and the carrier walks again, or after
    // 30 seconds; the checks below then show how far he got.
    runUntil([&] {
        if (seen.empty() || seen.back() != civ->state()) seen.push_back(civ->state());
        return crate->transform().parent() == &route->findChild("crp/spot")->transform() && civ->state() == CS::walk;
    }, 30);
    EXPECT_EQ(crate->transform().parent(), &route->findChild("crp/spot")->transform());
    const std::vector<CS> expected{CS::walk, CS::cargoUp, CS::cargoWalk, CS::cargoDown, CS::walk};
    EXPECT_EQ(seen, expected);
}

TEST_F(Civilians, AnAlarmWhileBendingForLoopedCargoMakesItVanish) {
    eng::GameObject* route = cargoRoute();
    CivilBase* civ = civil("civil_man_cargo", {0, 0, 0}, [&](CivilBase& c) { c.wayPointsRelax = route; });
    startLevel();
    ASSERT_TRUE(runUntil([&] { return civ->state() == CS::cargoUp; }, 10));
    seconds(0.7f);  // past the clip's moment the cargo is in the hands
    eng::GameObject* cargo = civ->gameObject().findChild("Cargo");
    // Makes sure the cargo was visible before the alarm; without this, cargo that had not been
    // shown at all would pass the next check.
    ASSERT_TRUE(cargo->activeSelf());
    alarm();
    EXPECT_FALSE(cargo->activeSelf());
    EXPECT_EQ(cargo->transform().childCount(), 1u) << "nothing was thrown";
}

}  // namespace
