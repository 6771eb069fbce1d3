// Bandits on their paths in a small level: relax walks with waits and a
// walk back, the alarm, attack paths with shooting and cover points, the
// reload rules of the weapon families, and the game pause.
#include <cmath>

#include "ActorScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"

using BS = BanditBase::BanditState;
using test::ShotSpy;

namespace {

// A bandit whose level controller tells it that it is a boss.
class BossLike : public BanditBase {
public:
    // Set in the constructor, so the flag already holds when the component's set-up reads it.
    BossLike() { _isBoss = true; }
};

}  // namespace

// Registered so the graph's events reach it, as the real boss is.
ENG_COMPONENT(BossLike) { t.base<BanditBase>(); }

namespace {

float z(const BanditBase* b) { return b->transform().position().z; }
float x(const BanditBase* b) { return b->transform().position().x; }

// Fixture for paths. Walkers go along z and runners in these tests along x, so a single coordinate
// tells how far each has come.
class BanditPaths : public test::ActorScene {
protected:
    BanditBase* walker(std::vector<test::PathPoint> points, bool loop = false) {
        eng::GameObject* relax = path("relax", points, loop);
        return bandit("bandit_rifle", {0, 0, 0}, [&](BanditBase& b) {
            b.banditRelaxType = BanditBase::relaxType::walk;
            b.speedRelax = 2;
            b.wayPointsRelax = relax;
        });
    }
    // Speed 4 covers the 8 units of the longest path here in 2 seconds; time beyond that is spent
    // shooting or in cover.
    BanditBase* runner(const std::string& prefab, std::vector<test::PathPoint> points) {
        eng::GameObject* attack = path("attack", points);
        return bandit(prefab, {0, 0, 0}, [&](BanditBase& b) {
            b.banditAttemptType = BanditBase::attemptType::run;
            b.speedAttempy = 4;
            b.wayPointsAttempt = attack;
        });
    }
    ShotSpy* spy(BanditBase* b) { return b->getComponent<ShotSpy>(); }
};

TEST_F(BanditPaths, WaitsTwoAndAHalfSecondsAtAWaitPointAndWalksTheEndPointBack) {
    BanditBase* b = walker({{"p1", 0, 2}, {"w2.5", 0, 4}, {"r_end", 0, 6}});
    startLevel();
    ASSERT_EQ(b->state(), BS::walk);

    ASSERT_TRUE(runUntil([&] { return b->state() == BS::idle; }, 5));
    EXPECT_NEAR(z(b), 4.0f, 0.25f);
    // Read from the game's clock at both ends of the wait, so the length is exact to a frame,
    // whatever the walk there took.
    const float stopped = eng::Time::time();
    ASSERT_TRUE(runUntil([&] { return b->state() == BS::walk; }, 5));
    EXPECT_NEAR(eng::Time::time() - stopped, 2.5f, 0.05f);
    EXPECT_NEAR(z(b), 4.0f, 0.25f) << "it stood still while waiting";

    // Keeps the highest z, since the turn at z = 6 may fall between two looks at the position. The
    // run ends only after the bandit has been past 5.8 and is back below 5; the checks below
    // report which half was missing.
    float farthest = 0;
    runUntil([&] {
        farthest = std::max(farthest, z(b));
        return farthest > 5.8f && z(b) < 5.0f;
    }, 4);
    EXPECT_GT(farthest, 5.8f) << "reached the end point";
    EXPECT_LT(z(b), 5.0f) << "and walks the path back";
    // The walk back works on a reversed list of points, so the former last one now stands first.
    EXPECT_EQ(b->relaxPoints().front()->name(), "r_end");
}

TEST_F(BanditPaths, AlarmedAtAWaitPointItNeverWalksOn) {
    BanditBase* b = walker({{"w1", 0, 2}, {"p2", 0, 6}});
    startLevel();
    ASSERT_TRUE(runUntil([&] { return b->state() == BS::idle; }, 3));
    alarm();
    // The wait at "w1" lasts 1 second, so within 3 the bandit would have set off for z = 6 if the
    // alarm had not cancelled the walk.
    seconds(3);
    EXPECT_TRUE(b->IsAttempt());
    EXPECT_NE(b->state(), BS::walk);
    EXPECT_NEAR(z(b), 2.0f, 0.3f);
}

TEST_F(BanditPaths, AShootingPointFiresItsShotsBeforeMovingOn) {
    BanditBase* b = runner("bandit_rifle", {{"s3", 4, 0}, {"end", 8, 0}});
    startLevel();
    alarm();
    ASSERT_TRUE(runUntil([&] { return x(b) > 7.8f; }, 20));
    // Exactly the 3 of "s3": neither leaving early nor firing once more on the way out is allowed.
    EXPECT_EQ(spy(b)->shotsNear({4, 0, 0}), 3);
}

TEST_F(BanditPaths, CoverWithoutACountIsPeekedFromForEver) {
    BanditBase* b = runner("bandit_pistol", {{"cl", 3, 0}, {"end", 8, 0}});
    startLevel();
    alarm();
    int peeks = 0;
    BS last = b->state();
    // 16 seconds at 60 frames each, looked at frame by frame. A peek is counted on entering
    // shotInShalte, so a long one counts once and a short one is not missed.
    for (int i = 0; i < 60 * 16; ++i) {
        frames(1);
        if (b->state() == BS::shotInShalte && last != BS::shotInShalte) ++peeks;
        last = b->state();
    }
    EXPECT_GE(peeks, 4);
    EXPECT_NEAR(x(b), 3.0f, 0.3f) << "it never leaves its cover";
    // "cl" carries no number, which is stored as -1 and means no limit. The letter after the c
    // sets the side: l gives 1, and r in the next test gives -1.
    EXPECT_EQ(b->countLoopToShelter(), -1);
    EXPECT_EQ(b->leftOrRight(), 1);
}

TEST_F(BanditPaths, CoverNamedWithZeroIsPeekedFromOnceThenLeft) {
    BanditBase* b = runner("bandit_pistol", {{"cr0", 3, 0}, {"end", 8, 0}});
    startLevel();
    alarm();
    ASSERT_TRUE(runUntil([&] { return b->state() == BS::waitInShalte; }, 5));
    EXPECT_EQ(b->leftOrRight(), -1);
    ASSERT_TRUE(runUntil([&] { return x(b) > 7.8f; }, 15));
    // The zero in "cr0" still stands for one peek, so the shots near the cover equal one round of
    // countShotShelter.
    EXPECT_EQ(spy(b)->shotsNear({3, 0, 0}), b->countShotShelter) << "one peek of countShotShelter shots";
}

TEST_F(BanditPaths, ARifleReloadsAfterFourShotWaits) {
    BanditBase* b = bandit("bandit_rifle", {0, 0, 0});
    startLevel();
    alarm();
    ShotSpy* s = spy(b);
    // ends holds one flag per finished shot wait, true when a reload follows, so the run stops at
    // the first reload.
    ASSERT_TRUE(runUntil([&] { return !s->ends.empty() && s->ends.back(); }, 30));
    EXPECT_EQ(s->shots.size(), 5u) << "the first shot and one after each of four waits";
    const size_t before = s->shots.size();
    // Right after the first reload its true is still the last entry; the size condition keeps the
    // run from ending at once on that same entry.
    ASSERT_TRUE(runUntil([&] { return s->ends.size() > 6 && s->ends.back(); }, 30));
    EXPECT_EQ(s->shots.size() - before, 4u) << "after a reload only the waits count: four shots, then the next";
}

TEST_F(BanditPaths, ATommyGunFiresTwoClipsPerBurstAndReloadsAfterTwoBursts) {
    BanditBase* b = bandit("bandit_tommy", {0, 0, 0});
    startLevel();
    alarm();
    ShotSpy* s = spy(b);
    ASSERT_TRUE(runUntil([&] { return !s->ends.empty() && s->ends.back(); }, 30));
    EXPECT_EQ(s->shots.size(), 4u);
    // Bursts are split by the aim pause: shots of one burst follow each other closely.
    int bursts = 1;
    // A gap longer than shotWait between two shots marks a new burst, so 4 shots in 2 bursts come
    // to two shots each.
    for (size_t i = 1; i < s->shots.size(); ++i)
        if (s->shots[i].time - s->shots[i - 1].time > b->shotWait) ++bursts;
    EXPECT_EQ(bursts, 2);
}

TEST_F(BanditPaths, ATommyGunBossNeverReloads) {
    eng::GameObject* source = eng::Resources::loadPrefab("prefab/Bandits/bandit_tommy");
    ASSERT_NE(source, nullptr);
    // The copy stays inactive while its component is exchanged, so the ordinary bandit does not
    // become active first.
    eng::GameObject* go = eng::instantiateInactive(*source, &enemy->transform());
    // The boss's own component stands where the bandit's was.
    BanditBase* plain = go->getComponent<BanditBase>();
    // The muzzle effect is taken over before the old component is destroyed, since the new one
    // does not have it. Destruction is immediate so that two bandit components never share the
    // object when it is activated.
    eng::ParticleSystem* muzzle = plain->effectShot.get();
    eng::destroyImmediate(plain);
    auto* boss = go->addComponent<BossLike>();
    boss->effectShot = muzzle;
    // Added by hand, because this bandit is not made by the fixture's bandit helper.
    auto* s = go->addComponent<ShotSpy>();
    go->setActive(true);
    startLevel();
    alarm();
    seconds(20);
    // An ordinary tommy gun reloads after 4 shots, so 8 are enough to have passed that point
    // twice. It also keeps the loop below from passing on an empty list.
    EXPECT_GE(s->shots.size(), 8u);
    for (bool reload : s->ends) EXPECT_FALSE(reload);
}

TEST_F(BanditPaths, TheGamePauseFreezesPathAndAnimationAndResumesAtTheSameSpeed) {
    BanditBase* b = walker({{"p1", 0, 10}});
    startLevel();
    seconds(1);
    auto* an = b->getComponent<eng::Animator>();
    const float before = z(b);
    seconds(0.5f);
    const float pace = z(b) - before;
    ASSERT_GT(pace, 0.5f);

    gc->pause = true;
    // Lets the pause take effect before position and clip time are noted; from then on both must
    // stay exactly as they are.
    frames(1);
    const float frozenAt = z(b);
    const float clipAt = an->normalizedTime();
    seconds(1);
    EXPECT_FLOAT_EQ(z(b), frozenAt);
    EXPECT_FLOAT_EQ(an->normalizedTime(), clipAt);

    gc->pause = false;
    frames(1);
    EXPECT_FLOAT_EQ(b->agent()->speed, 2.0f);
    const float resumed = z(b);
    seconds(0.5f);
    EXPECT_NEAR(z(b) - resumed, pace, 0.05f);
    // The clip has to go on from where it stopped; starting over would put its time behind clipAt.
    EXPECT_GT(an->normalizedTime(), clipAt);
}

}  // namespace
