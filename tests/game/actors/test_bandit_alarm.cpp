// How and when bandits react to the alarm, and what stops their shooting:
// waiting for a comrade's death, a delayed reaction, a safe area, the end
// of the level, and the drive level's rule of five hits.
#include "ActorScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"

using BS = BanditBase::BanditState;

namespace {

// Fixture for alarm reactions. The bandits carry a ShotSpy, and the tests compare its record with
// the bandit's state.
class BanditAlarm : public test::ActorScene {
protected:
    // Lays the attack path straight ahead along z, 10 and 20 units from the start. At speed 2 the
    // first point is 5 seconds away, so the runner can be interrupted between points.
    BanditBase* runner(const eng::Vec3& at) {
        eng::GameObject* attack = path("attack", {{"a", at.x, at.z + 10}, {"end", at.x, at.z + 20}});
        return bandit("bandit_rifle", at, [&](BanditBase& b) {
            b.banditAttemptType = BanditBase::attemptType::run;
            b.speedAttempy = 2;
            b.wayPointsAttempt = attack;
        });
    }
    // Cast to int so that the count compares with plain numbers without mixing signed and
    // unsigned.
    int shots(BanditBase* b) { return int(b->getComponent<test::ShotSpy>()->shots.size()); }
};

TEST_F(BanditAlarm, ABanditWaitingForAComradeReactsOnlyOnceThatOneIsDead) {
    BanditBase* first = bandit("bandit_pistol", {0, 0, 0});
    BanditBase* second = bandit("bandit_rifle", {3, 0, 0}, [&](BanditBase& b) { b.deadHumanWait = &first->gameObject(); });
    startLevel();
    alarm();
    EXPECT_TRUE(first->IsAttempt());
    // Far longer than an undelayed reaction needs, so only the living comrade can be holding the
    // second bandit back.
    seconds(3);
    EXPECT_FALSE(second->IsAttempt());
    // An explosion kills with a single call, so the time measured next starts at the death.
    first->addDamageExplosuv(false);
    seconds(0.45f);
    EXPECT_TRUE(second->IsAttempt());
    EXPECT_EQ(second->state(), BS::shot);
}

TEST_F(BanditAlarm, AWaitingBanditWhoseComradeIsNoBanditReactsAtOnce) {
    eng::GameObject* lamp = eng::createObject("lamp", &level->transform());
    BanditBase* b = bandit("bandit_rifle", {0, 0, 0}, [&](BanditBase& x) { x.deadHumanWait = lamp; });
    startLevel();
    // With no bandit in deadHumanWait there is no death to wait for. The reaction is checked
    // without running a frame after the alarm.
    alarm();
    EXPECT_TRUE(b->IsAttempt());
}

TEST_F(BanditAlarm, ADelayedReactionComesAfterItsSeconds) {
    BanditBase* b = bandit("bandit_rifle", {0, 0, 0}, [](BanditBase& x) { x.waitTimerToRunBeforeAttempt = 2; });
    startLevel();
    alarm();
    // The two steps bracket the delay of 2 seconds: still calm at 1.9, reacting at 2.1. The field
    // itself counts down and must end at zero.
    seconds(1.9f);
    EXPECT_FALSE(b->IsAttempt());
    seconds(0.2f);
    EXPECT_TRUE(b->IsAttempt());
    EXPECT_FLOAT_EQ(b->waitTimerToRunBeforeAttempt, 0.0f);
}

TEST_F(BanditAlarm, ASafeAreaStopsARunnerWhoThenShootsForGood) {
    BanditBase* b = runner({0, 0, 0});
    startLevel();
    alarm();
    seconds(1);
    // After one second the runner has covered about 2 units and is still between points.
    b->stopAndShot();
    const eng::Vec3 stoppedAt = b->transform().position();
    // The remaining 18 units would take 9 seconds, so a run that was merely interrupted would show
    // up as movement within these 14.
    seconds(14);
    EXPECT_LT(glm::length(b->transform().position() - stoppedAt), 0.3f);
    EXPECT_GE(shots(b), 5);
    EXPECT_EQ(b->state(), BS::shot);
}

TEST_F(BanditAlarm, AtTheLevelsEndTheNextClipEndLeavesTheBanditAiming) {
    BanditBase* b = bandit("bandit_rifle", {0, 0, 0});
    startLevel();
    alarm();
    auto* spy = b->getComponent<test::ShotSpy>();
    ASSERT_TRUE(runUntil([&] { return spy->shots.size() == 2; }, 6));
    sniperCamera->ended = true;
    // Read right after the end is signalled: shots fired before that are allowed, and not one may
    // follow.
    const int fired = shots(b);
    seconds(8);
    EXPECT_EQ(shots(b), fired);
    EXPECT_EQ(b->getComponent<eng::Animator>()->currentStateName(), "aiming");
}

// One damage far below a bandit's health and one far above it, to show that the drive level counts
// hits instead.
struct DriveCase {
    const char* what;
    int damage;
};

class DriveLevel : public BanditAlarm, public ::testing::WithParamInterface<DriveCase> {
protected:
    // The controller rides in the hero's car in a drive level. It is made
    // first so that it has found the car when the bandits set up.
    GameControll* driveLevel() {
        // The car comes before the controller, which is created as its child. The controller's
        // object stays inactive until isTommyGanLevel is set, so it does not become active with
        // the flag still at its default.
        eng::GameObject* car = eng::createObject("hero_car");
        car->addComponent<test::FakeHeroCar>();
        cameraObject->addComponent<test::FakeCamera>()->firstPerson = true;
        eng::GameObject* go = eng::createObject("GameControll", &car->transform());
        go->setActive(false);
        // Stored in the fixture's own gc, so the shared helpers and the test work with this
        // controller.
        gc = go->addComponent<GameControll>();
        gc->isTommyGanLevel = true;
        go->setActive(true);
        return gc;
    }
};

TEST_P(DriveLevel, ABanditDiesOnTheFifthHitWhateverTheDamage) {
    driveLevel();
    BanditBase* b = bandit("bandit_rifle", {0, 0, 0});
    frames(1);
    ASSERT_NE(gc->CarHero(), nullptr);
    eng::RaycastHit hit;
    hit.transform = b->transform().find("root/hips/spine1");
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(b->IsDead()) << "before hit " << i;
        // Outside a drive level 5000 would kill at the first hit and five hits of 1 would leave
        // most of the health, so both cases dying on exactly the fifth shows that damage plays no
        // part.
        b->addDamage(hit, {0, 2, -10}, GetParam().damage, false, false, false, false);
        // Longer than the tenth of a second for which a hit locks out the next one; without the
        // gap some of the five would not count.
        seconds(0.15f);
    }
    EXPECT_TRUE(b->IsDead());
    EXPECT_FALSE(b->healthBar()->activeSelf()) << "no bars in drive levels";
    EXPECT_EQ(b->hatToThrow->getComponent<eng::Rigidbody>(), nullptr) << "hats stay on in the car";
}

INSTANTIATE_TEST_SUITE_P(Hits, DriveLevel, ::testing::Values(DriveCase{"weak", 1}, DriveCase{"strong", 5000}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
