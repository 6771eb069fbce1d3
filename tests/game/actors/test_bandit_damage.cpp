// Hits on a bandit from the rifle, buckshot, explosive-bullet splashes and
// explosions: body and head zones, armour, the hit lock, death with ragdoll,
// hat and key, the ragdoll coming to rest, the health bar, and the delayed
// damage its own shots do.
#include <cctype>

#include "ActorScene.h"
#include "engine/core/SceneManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/BanditBase.h"
#include "game/actors/HealthBarNew.h"
#include "game/core/GameControll.h"
#include "game/player/CameraControllFPS.h"
#include "game/player/HeroController.h"
#include "game/ui/level/CanvasForEffect.h"

namespace {

// Bone paths are relative to the bandit's own transform and must match the prefab's hierarchy
// exactly. The head lies below the chest, so a hit is told apart by the bone it names and not by
// its branch.
const char* const kHead = "root/hips/spine1/spine2/chest/neck/head";
const char* const kChest = "root/hips/spine1/spine2/chest";

// Fixture for hits: target makes the bandit, on builds the ray hit for one of its bones, and gun
// is where the shot comes from.
class BanditDamage : public test::ActorScene {
protected:
    // Armour and key are set in the callback that bandit takes, as in the other fixtures, so they
    // belong to the bandit's set-up and are not changed afterwards.
    BanditBase* target(bool armoured = false, bool key = false) {
        return bandit("bandit_rifle", {0, 0, 0}, [&](BanditBase& b) {
            b.twiseShow = armoured;
            b.haveKey = key;
        });
    }
    // A ray hit on a named bone, as the hero's bullet makes it.
    static eng::RaycastHit on(BanditBase* b, const std::string& bone) {
        eng::RaycastHit hit;
        eng::Transform* t = b->transform().find(bone);
        // EXPECT and not ASSERT, because a function that returns a value cannot use the latter. A
        // missing bone therefore fails the test but still yields a hit, with null transform and
        // rigidbody and a point at the origin.
        EXPECT_NE(t, nullptr) << bone;
        hit.transform = t;
        hit.rigidbody = t ? t->gameObject().getComponent<eng::Rigidbody>() : nullptr;
        hit.point = t ? t->position() : eng::Vec3(0);
        return hit;
    }
    // Above and behind the bandit on the negative z side, so the shot pushes the body towards
    // positive z.
    const eng::Vec3 gun{0, 8, -20};
};

// One hit and what it should leave: maxHP is the full health expected for the bandit, 200 with
// armour and 100 without, and left is the health after the hit.
struct HitCase {
    const char* what;
    const char* bone;
    int damage;
    bool pellet;
    bool mainPellet;
    bool armoured;
    int maxHP;
    int left;
};

class BanditHits : public BanditDamage, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BanditHits, TakeTheirShareOfHealth) {
    const HitCase& c = GetParam();
    BanditBase* b = target(c.armoured);
    startLevel();
    // After the damage come four flags: pellet, one these tests leave false, splash, and main
    // pellet. They are all plain bools, so a swapped pair would compile unnoticed.
    b->addDamage(on(b, c.bone), gun, c.damage, c.pellet, false, false, c.mainPellet);
    EXPECT_EQ(b->MaxHP(), c.maxHP);
    EXPECT_EQ(b->CurrHP(), c.left);
    // Death and zero health must go together, in both directions.
    EXPECT_EQ(b->IsDead(), c.left == 0);
}

// Worked cases: a head hit of 30 counts 60 and leaves 40; 100 on an armoured head counts 200 and
// uses up all 200; a pellet of 80 does 80 / 8 = 10; a pellet of 7 does 7 / 8, rounded down to 0;
// the main pellet of 80 is not divided and leaves 20.
INSTANTIATE_TEST_SUITE_P(
    Zones, BanditHits,
    ::testing::Values(HitCase{"body", kChest, 60, false, false, false, 100, 40},
                      HitCase{"head counts twice", kHead, 30, false, false, false, 100, 40},
                      HitCase{"hat is the head", "root/hips/spine1/spine2/chest/neck/head/hat", 30, false, false, false, 100, 40},
                      HitCase{"armoured body", kChest, 100, false, false, true, 200, 100},
                      HitCase{"armoured head kills", kHead, 100, false, false, true, 200, 0},
                      HitCase{"pellet an eighth", kChest, 80, true, false, false, 100, 90},
                      HitCase{"pellet rounds down", kChest, 7, true, false, false, 100, 100},
                      HitCase{"main pellet in full", kChest, 80, true, true, false, 100, 20},
                      HitCase{"body kill", kChest, 100, false, false, false, 100, 0}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in names, so "head counts twice"
        // becomes head_counts_twice. Names must also stay distinct after the change.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Two hits with a gap in seconds between them. The second is never a splash, so the splash cases
// are about what a splash does to the hit after it.
struct LockCase {
    const char* what;
    bool firstPellet, firstSplash;
    float gap;
    bool secondPellet;
    int left;
};

class BanditHitLock : public BanditDamage, public ::testing::WithParamInterface<LockCase> {};

TEST_P(BanditHitLock, HoldsForATenthOfASecondExceptForPelletsAndSplashes) {
    const LockCase& c = GetParam();
    BanditBase* b = target();
    startLevel();
    // 16 is used because it divides evenly by eight: a full hit takes 16 and a pellet 2, so the
    // remaining health tells which of the two hits counted.
    b->addDamage(on(b, kChest), gun, 16, c.firstPellet, false, c.firstSplash, false);
    const int afterFirst = b->CurrHP();
    seconds(c.gap);
    b->addDamage(on(b, kChest), gun, 16, c.secondPellet, false, false, false);
    EXPECT_EQ(b->CurrHP(), c.left) << "after the first hit: " << afterFirst;
}

// A rifle hit 0.05 s after another is ignored (84), after 0.2 s it counts (68). A pellet gets
// through the lock (100 - 16 - 2 = 82) but also sets it, so the rifle hit after it is lost and 98
// remain. A splash sets no lock, and the rifle hit at the same instant counts (68).
INSTANTIATE_TEST_SUITE_P(
    Timing, BanditHitLock,
    ::testing::Values(LockCase{"rifle_after_005", false, false, 0.05f, false, 84},
                      LockCase{"rifle_after_02", false, false, 0.2f, false, 68},
                      LockCase{"pellet_inside_the_window", false, false, 0.0f, true, 82},
                      LockCase{"rifle_after_a_pellet", true, false, 0.05f, false, 98},
                      LockCase{"rifle_after_a_splash", false, true, 0.0f, false, 68}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BanditDamage, DeathIsAnnouncedOnceRagdollsTheBodyAndThrowsTheHat) {
    BanditBase* b = target();
    startLevel();
    int deaths = 0;
    b->OnDeadEvent.add(this, [&] { ++deaths; });
    frames(2);
    // Kept as a raw pointer before the shot, because the hat leaves the bandit's hierarchy on
    // death and is examined there later.
    eng::GameObject* hat = b->hatToThrow.get();
    ASSERT_NE(hat, nullptr);
    const eng::Vec3 hatBefore = hat->transform().position();

    // 60 on the head counts double, 120 against 100 health, so one hit kills and also scores as a
    // head shot.
    b->addDamage(on(b, kHead), gun, 60, false, false, false, false);
    ASSERT_TRUE(b->IsDead());
    // Outlasts the hit lock, so the hit that follows is turned away because the bandit is dead and
    // not because it came too soon. The explosion then tries the other way of dying a second time.
    seconds(0.3f);
    b->addDamage(on(b, kChest), gun, 60, false, false, false, false);
    b->addDamageExplosuv(false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(gc->BanditKill(), 1);
    EXPECT_EQ(gc->HeadShot(), 1);

    // The animator has to be off and the bodies no longer kinematic, or the animated pose would go
    // on holding the bones against the physics. The agent is off too, so it does not move the
    // corpse.
    EXPECT_FALSE(b->getComponent<eng::Animator>()->enabled());
    for (eng::Rigidbody* body : b->getComponentsInChildren<eng::Rigidbody>(true))
        EXPECT_FALSE(body->isKinematic) << body->gameObject().name();
    EXPECT_FALSE(b->agent()->enabled());

    EXPECT_EQ(hat->tag(), "Untagged");
    // The hat now hangs under the enemy root instead of the bandit, so its movement below is its
    // own.
    EXPECT_EQ(hat->transform().parent(), &enemy->transform());
    eng::Transform* chest = b->transform().find(kChest);
    const eng::Vec3 chestBefore = chest->position();
    seconds(1.0f);
    EXPECT_GT(glm::length(hat->transform().position() - hatBefore), 0.5f) << "the hat fell away";
    EXPECT_LT(chest->position().y, chestBefore.y - 0.3f) << "the body collapses";
    EXPECT_GT(chest->position().z, chestBefore.z + 0.1f) << "pushed away from the gun";
    // The weapon is found as the parent of the muzzle effect, since the bandit has no direct
    // handle on it here.
    eng::GameObject* weapon = b->effectShot->gameObject().parentObject();
    EXPECT_EQ(weapon->transform().parent(), &enemy->transform()) << "the weapon stays where it fell";
}

TEST_F(BanditDamage, AShotBanditsRagdollComesToRestAndFallsAsleep) {
    BanditBase* b = target();
    startLevel();
    frames(2);
    b->addDamage(on(b, kChest), gun, 100, false, false, false, false);
    // Without this check, a bandit that survived would fail below with a confusing list of bodies
    // still awake.
    ASSERT_TRUE(b->IsDead());
    // The limbs tremble on the ground for a while; asleep, they cost the solver nothing.
    seconds(8.0f);
    eng::Transform* rig = b->transform().find("root");
    ASSERT_NE(rig, nullptr);
    int bodies = 0;
    for (eng::Rigidbody* body : rig->gameObject().getComponentsInChildren<eng::Rigidbody>(true)) {
        ++bodies;
        EXPECT_TRUE(body->isSleeping()) << body->gameObject().name() << " is still awake";
    }
    // Guards the loop above: with no bodies found it would pass without checking anything. The
    // count starts at the "root" bone, so bodies outside the skeleton do not add to it.
    EXPECT_GE(bodies, 16);
}

TEST_F(BanditDamage, TheFirstHitKnocksTheHatOffAWoundedBandit) {
    BanditBase* b = target();
    startLevel();
    // A chest hit of 10 is neither a head hit nor deadly, so the hat comes off merely because this
    // is a hit. The untagged hat and its non-kinematic body show that it has been released to the
    // physics.
    b->addDamage(on(b, kChest), gun, 10, false, false, false, false);
    EXPECT_FALSE(b->IsDead());
    EXPECT_EQ(b->hatToThrow->tag(), "Untagged");
    EXPECT_FALSE(b->hatToThrow->getComponent<eng::Rigidbody>()->isKinematic);
}

TEST_F(BanditDamage, AWoundedBanditFlinchesAndComesBackUpright) {
    BanditBase* b = target();
    startLevel();
    const eng::Quat upright = b->transform().rotation();
    b->addDamage(on(b, kChest), gun, 10, false, false, false, false);
    // 12 frames are 0.2 s, within the flinch; 14 more make about 0.43 s, by which time the
    // rotation must be back to within half a degree, so that repeated hits do not leave a lasting
    // tilt.
    frames(12);
    EXPECT_GT(eng::math::angle(b->transform().rotation(), upright), 20.0f);
    frames(14);
    EXPECT_LT(eng::math::angle(b->transform().rotation(), upright), 0.5f);
    EXPECT_TRUE(b->agent()->updateUpAxis);
}

TEST_F(BanditDamage, WithTheElectroPerkAWoundedBanditFreezesForOneAndAHalfSeconds) {
    BanditBase* b = target();
    // Set before the level starts, so the perk is already in place when the bandit is hit.
    sniperCamera->perk = int(1);  // electro
    startLevel();
    auto* an = b->getComponent<eng::Animator>();
    b->addDamage(on(b, kChest), gun, 10, false, false, false, false);
    // The checks bracket the 1.5 seconds: still frozen at 1.2, moving again at 1.7. The animator's
    // enabled flag stands for the freeze, and death would also switch it off, hence the last
    // check.
    seconds(1.2f);
    EXPECT_FALSE(an->enabled()) << "twitching, frozen";
    seconds(0.5f);
    EXPECT_TRUE(an->enabled());
    EXPECT_FALSE(b->IsDead());
}

TEST_F(BanditDamage, AnExplosionKillsWithoutANumberOrKillReward) {
    // Armour doubles the health to 200, and the explosion still has to kill in one call. The kill
    // is counted, but the bar stays hidden.
    BanditBase* b = target(true);
    startLevel();
    b->addDamageExplosuv(false);
    EXPECT_TRUE(b->IsDead());
    EXPECT_EQ(gc->BanditKill(), 1);
    EXPECT_FALSE(b->healthBar()->activeSelf());
}

TEST_F(BanditDamage, TheHealthBarShowsTheHitThenTrailsAndHides) {
    BanditBase* b = target();
    startLevel();
    eng::GameObject* bar = b->healthBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->activeSelf()) << "hidden until the first hit";
    EXPECT_EQ(bar->findChild("Icon_armored"), nullptr);

    b->addDamage(on(b, kChest), gun, 60, false, false, false, false);
    auto* hb = bar->getComponent<HealthBarNew>();
    EXPECT_TRUE(bar->activeSelf());
    // The red strip drops at once to 40 / 100, while the orange one still stands at full and
    // shrinks after it over time.
    EXPECT_FLOAT_EQ(hb->redFill(), 0.4f);
    EXPECT_FLOAT_EQ(hb->orangeFill(), 1.0f);
    seconds(1.0f);
    EXPECT_LT(hb->orangeFill(), 1.0f);
    EXPECT_GT(hb->orangeFill(), 0.4f);

    seconds(0.3f);
    // This second hit comes 1.3 s after the first. Red falls to 0.2, and orange jumps to 0.4,
    // where red stood before, even if its own trail had not got there yet.
    b->addDamage(on(b, kChest), gun, 20, false, false, false, false);
    EXPECT_FLOAT_EQ(hb->redFill(), 0.2f);
    EXPECT_FLOAT_EQ(hb->orangeFill(), 0.4f) << "the trail restarts from the red strip's last length";
    // 2.3 s and then 2.5 s after the last hit bracket the 2.4 s at which the bar hides. The second
    // hit has to restart that time; counted from the first, the bar would already be gone.
    seconds(2.3f);
    EXPECT_TRUE(bar->activeSelf()) << "0.4 s + 2 s after the last hit it still shows";
    seconds(0.2f);
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(BanditDamage, ArmouredBarsKeepTheirIconAndTheDeveloperSwitchHidesBars) {
    BanditBase* b = target(true);
    startLevel();
    EXPECT_NE(b->healthBar()->findChild("Icon_armored"), nullptr);
    // The hit that follows would normally show the bar, so its staying hidden is due to the
    // switch.
    gc->setHideUIDebug(true);
    b->addDamage(on(b, kChest), gun, 10, false, false, false, false);
    EXPECT_FALSE(b->healthBar()->activeSelf());
}

TEST_F(BanditDamage, AKeyCarriersKeyFliesToTheCounterWhileTheWinWaits) {
    BanditBase* plain = target(false, false);
    BanditBase* carrier = bandit("bandit_pistol", {3, 0, 0}, [](BanditBase& b) { b.haveKey = true; });
    // Checked before the level starts, so the key model of a bandit without one must be gone as
    // soon as the bandit is set up.
    EXPECT_EQ(plain->key.get(), nullptr);
    EXPECT_EQ(plain->gameObject().findChild("Key"), nullptr) << "no key, no model";
    ASSERT_NE(carrier->key.get(), nullptr);
    EXPECT_TRUE(carrier->key->activeSelf());

    // The HUD's key slot, up in the corner of the view.
    eng::GameObject* canvas = eng::createObject("CanvasForEffect");
    // Built from the inside out into CanvasForEffect / KEYS_UI / KeyCont / helper. The names
    // matter, and the component is added last so that the whole branch exists by then.
    eng::GameObject* helper = eng::createObject("helper", &eng::createObject("KeyCont", &eng::createObject("KEYS_UI", &canvas->transform())->transform())->transform());
    helper->transform().setPosition(cameraObject->transform().position() + eng::Vec3(0.4f, 0.3f, 1.0f));
    canvas->addComponent<CanvasForEffect>();
    startLevel();

    carrier->addDamage(on(carrier, kChest), gun, 100, false, false, false, false);
    // One frame is enough for the key to leave its carrier and for the flight to be flagged.
    frames(1);
    EXPECT_EQ(carrier->key.get(), nullptr);
    EXPECT_TRUE(gc->keyIsFly) << "the win window waits while the key flies";
    // The counter is read only after the flight ends; the limit of 8 seconds keeps a key that
    // never lands from hanging the test.
    ASSERT_TRUE(runUntil([&] { return !gc->keyIsFly; }, 8));
    EXPECT_EQ(gc->keyCount, 1);
    // KeyPicked is searched for the scene's name, so the key is also remembered by the level it
    // came from.
    EXPECT_NE(gc->KeyPicked().find(eng::SceneManager::activeSceneName()), std::string::npos);
}

// The hero is hurt only when exposed and not yet protected; each of the other two cases takes away
// one of these conditions.
struct ShotCase {
    const char* what;
    bool exposed;
    bool protectedByEarlierHit;
    bool hurts;
};

class BanditShots : public BanditDamage, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(BanditShots, HurtTheHeroThreeTenthsOfASecondAfterTheFlashOnlyWhenExposedAndUnprotected) {
    const ShotCase& c = GetParam();
    // The first-person gun leaves the hero always in the open.
    if (c.exposed) cameraObject->addComponent<CameraControllFPS>();
    // The hero must exist before the level starts, and is then fetched again from the controller,
    // because the one made here may have been replaced.
    hero();
    BanditBase* b = target();
    startLevel();
    // The controller swaps in the chosen hero model; the bandits follow it.
    auto* h = dynamic_cast<HeroController*>(gc->hero.get());
    ASSERT_NE(h, nullptr);
    // The earlier hit starts the hero's protection. It comes before the reading below, so whatever
    // it costs is not mistaken for damage by the bandit's shot.
    if (c.protectedByEarlierHit) h->setDamage(&b->transform(), true);
    // Health and defence are added up, so the loss shows whichever of the two takes it.
    const int before = h->currHP() + h->currDefence();

    b->effectShotPlay(false);
    EXPECT_TRUE(b->effectShot->isPlaying()) << "muzzle flash";
    // 0.25 s and then 0.35 s after the flash bracket the delay of 0.3 s: nothing may be lost at
    // the first reading, and only the exposed case loses something by the second.
    seconds(0.25f);
    EXPECT_EQ(h->currHP() + h->currDefence(), before);
    seconds(0.1f);
    EXPECT_EQ(h->currHP() + h->currDefence() < before, c.hurts);
}

INSTANTIATE_TEST_SUITE_P(Exposure, BanditShots,
                         ::testing::Values(ShotCase{"exposed", true, false, true},
                                           ShotCase{"hidden", false, false, false},
                                           ShotCase{"just_hit", true, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
