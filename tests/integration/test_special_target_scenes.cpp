// The special targets in their shipped scenes: the enemy sniper of the range
// (never moves, warning shots at the cover, real shots at an exposed hero on
// his timers), the congressman of the rally, the boss win of level 4, and
// the snipers kept for the second pass through the contracts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Boss.h"
#include "game/actors/CongressmanPistol.h"
#include "game/actors/HealthBarNew.h"
#include "game/actors/Sniper.h"
#include "game/actors/SwichFace.h"
#include "game/core/GameControll.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/player/BulletTrailEffect.h"
#include "game/player/CameraControll.h"
#include "game/player/HeroController.h"
#include "game/ui/level/MainUI.h"
#include "support/TargetShotSpy.h"

namespace {

using State = CameraControll::StateOperType;

// Gives null when the scene has no "Level_objects" or that object has no "enemy" child, so a
// caller needs a check, or an earlier assert on first(), before using it.
eng::GameObject* enemyRoot() {
    eng::GameObject* level = eng::GameObject::find("Level_objects");
    return level ? level->findChild("enemy") : nullptr;
}

// Null means either no enemy root or no T below it. A non-null result therefore also proves
// enemyRoot() is there, which SniperRange::SetUp relies on when it walks the root afterwards.
template <class T> T* first() {
    eng::GameObject* enemy = enemyRoot();
    return enemy ? enemy->getComponentInChildren<T>() : nullptr;
}

// Sends one hit on the spine bone, fired from 10 units down the z axis. The damage decides whether
// it kills: the tests use 1000 for a certain death and 100 for a hit the boss survives once.
void killBy(BanditBase& b, int damage) {
    eng::RaycastHit hit;
    hit.transform = b.transform().find("root/hips/spine1");
    b.addDamage(hit, b.transform().position() + eng::Vec3(0, 0, -10), damage);
}

// A shipped scene, played from its first frame with the fixed frame time.
class ShippedScene : public test::EngineTest {
protected:
    // An ASSERT failing in here leaves only load(), not its caller. The save file has to be
    // written before this call if the level is to start from it.
    void load(const std::string& scene) {
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene)) << scene;
        frames(2);
        gc = GameControll::gameControll.get();
        ASSERT_NE(gc, nullptr);
    }
    // Needs load() first, as gc is null until then. The cast gives null if the hero is of another
    // type.
    HeroController* hero() const { return dynamic_cast<HeroController*>(gc->hero.get()); }
    // Looked up through the main camera on each call, so nothing stale is kept. expose() and
    // hide() use the result unchecked and need a scene whose main camera carries the rifle.
    CameraControll* rifle() const {
        eng::Camera* cam = eng::Camera::main();
        return cam ? cam->gameObject().getComponent<CameraControll>() : nullptr;
    }
    // A finger on the shoot button until the rifle looks through the scope.
    void expose() {
        eng::GameObject* button = MainUI::mainUI->gameObject().findChild("SHOT_Button");
        ASSERT_NE(button, nullptr);
        // Touch 0 stays down after expose() returns, and hide() lifts that same touch, so the hero
        // remains exposed in between.
        eng::Input::pressTouch(0, button->getComponent<eng::RectTransform>()->screenRect().center());
        // Stops on the first frame the rifle aims. The cap of 600 frames, ten seconds at 60 a
        // second, turns a rifle that never gets there into a failed assert instead of an endless
        // loop.
        for (int i = 0; i < 600 && rifle()->operState != State::aiming; ++i) frames(1);
        ASSERT_EQ(rifle()->operState, State::aiming);
    }
    // The finger lifts (the rifle fires) and the rifle goes back to cover.
    void hide() {
        eng::Input::releaseTouch(0);
        for (int i = 0; i < 600 && rifle()->operState != State::idle; ++i) frames(1);
        ASSERT_EQ(rifle()->operState, State::idle);
    }
    // Checks the condition before each frame, so one that already holds costs no frames and the
    // clock stands at the frame it came true. It is asked once more for the result, so it must
    // have no side effects. For example, 8 seconds allow at most 480 frames.
    bool runUntil(const std::function<bool()>& condition, float seconds) {
        for (int i = 0, n = int(seconds * 60); i < n && !condition(); ++i) frames(1);
        return condition();
    }
    GameControll* gc = nullptr;
};

// ---- the enemy sniper --------------------------------------------------------------

class SniperRange : public ShippedScene {
protected:
    // The spy goes on before any alarm so that it misses no shot. The assert on the sniper must
    // come before the clearing, since a null sniper would spare no bandit.
    void SetUp() override {
        ShippedScene::SetUp();
        load("range_special_targets");
        sniper = first<Sniper>();
        ASSERT_NE(sniper, nullptr);
        spy = sniper->gameObject().addComponent<test::TargetShotSpy>();
        // Nobody else on the range: the rifle's own shots hit nothing that counts.
        for (CivilBase* c : enemyRoot()->getComponentsInChildren<CivilBase>()) eng::destroyImmediate(&c->gameObject());
        for (BanditBase* b : enemyRoot()->getComponentsInChildren<BanditBase>())
            if (b != sniper) eng::destroyImmediate(&b->gameObject());
    }
    int hp() const { return hero()->currHP(); }
    Sniper* sniper = nullptr;
    test::TargetShotSpy* spy = nullptr;
};

// Two calm seconds come first, to show that the alarm and not the passing of time starts him
// shooting.
TEST_F(SniperRange, NeverMovesAndTurnsToTheHeroOnceAlarmed) {
    const eng::Vec3 at = sniper->transform().position();
    seconds(2);
    EXPECT_FALSE(sniper->shooting());
    EXPECT_TRUE(spy->sniper.empty()) << "a calm sniper holds his fire";
    gc->OnAttemptEvent.raise();
    EXPECT_TRUE(sniper->shooting());
    seconds(8);
    EXPECT_LT(glm::length(sniper->transform().position() - at), 1e-3f);
    eng::Vec3 toHero = hero()->transform().position() - sniper->transform().position();
    // Heights are dropped so that only the turn about the vertical counts. A dot product above
    // 0.95 means he faces within about 18 degrees of the hero.
    toHero.y = 0;
    eng::Vec3 facing = sniper->transform().forward();
    facing.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toHero), glm::normalize(facing)), 0.95f);
    EXPECT_EQ(sniper->getComponent<eng::Animator>()->getInteger("idleType"), 2) << "kneeling: upType is off";
}

// The expected count follows from the timers. Were coverShot 3, shots would fall near 3.1, from
// 6.1 to 6.8 and from 9.1 to 10.5 seconds, so 11 seconds would hold three, with the fourth no
// sooner than 12.1.
TEST_F(SniperRange, AHiddenHeroDrawsHarmlessWarningShotsAtTheCover) {
    const int full = hp();
    gc->OnAttemptEvent.raise();
    const float alarmedAt = eng::Time::time();
    seconds(11);
    ASSERT_EQ(spy->sniper.size(), 3u) << "one every coverShot seconds, the shot clip between";
    // Allows the first shot to come from 0 to 0.2 seconds after coverShot has run out.
    EXPECT_NEAR(spy->sniper[0] - alarmedAt, sniper->coverShot + 0.1f, 0.1f);
    for (size_t i = 1; i < spy->sniper.size(); ++i) {
        const float gap = spy->sniper[i] - spy->sniper[i - 1];
        EXPECT_GE(gap, sniper->coverShot);
        EXPECT_LE(gap, sniper->coverShot + 0.7f);
    }
    EXPECT_EQ(hp(), full) << "warning shots do not hurt";

    // Each trail flies into the cover: towards one of the wall's points.
    ASSERT_TRUE(runUntil([&] { return spy->sniper.size() == 4; }, 4));
    frames(1);
    std::vector<BulletTrailEffect*> trails;
    eng::World::get().forEachActive([&](eng::GameObject& go) {
        if (go.name().find("sniper_bullet_trail") != std::string::npos)
            if (auto* t = go.getComponent<BulletTrailEffect>()) trails.push_back(t);
    });
    ASSERT_FALSE(trails.empty());
    eng::GameObject* wall = eng::GameObject::find("wallCollider");
    for (BulletTrailEffect* t : trails) {
        float nearest = 1e9f;
        // The smallest distance to any child of the wall must be almost zero, so the target has to
        // be one of those points and not just near the wall. A wall without children leaves 1e9
        // and fails.
        for (eng::Transform* spot : wall->transform().children())
            nearest = std::min(nearest, glm::length(spot->position() - t->targetForEffect()));
        EXPECT_LT(nearest, 1e-3f);
    }
}

TEST_F(SniperRange, AnExposedHeroIsShotAfterFirstShotThenEveryNewxtShot) {
    gc->OnAttemptEvent.raise();
    expose();
    const float exposedAt = eng::Time::time();
    // Read once the hero is at the scope, so the sum below covers only what lands from here on.
    const int full = hp();
    ASSERT_TRUE(runUntil([&] { return spy->sniper.size() >= 3; }, 8));
    EXPECT_NEAR(spy->sniper[0] - exposedAt, sniper->firstShot + 0.1f, 0.1f);
    EXPECT_NEAR(spy->sniper[1] - spy->sniper[0], sniper->newxtShot, 0.05f);
    EXPECT_NEAR(spy->sniper[2] - spy->sniper[1], sniper->newxtShot, 0.05f);
    // Gives the third bullet time to land. Three hits of 18 take 54, and a fourth landing within
    // this wait would break the sum.
    seconds(0.35f);
    EXPECT_EQ(hp(), full - 3 * 18) << "every real shot lands, protection time or not";
}

TEST_F(SniperRange, ARealShotLandsAfterTheHeroHidesAndHidingResetsTheFirstShot) {
    gc->OnAttemptEvent.raise();
    expose();
    ASSERT_TRUE(runUntil([&] { return spy->sniper.size() == 1; }, 3));
    // Read on the frame the shot is recorded, before its bullet arrives. The later drop of exactly
    // 18 is that one bullet, landing while the rifle goes back to cover or in the half second
    // after.
    const int before = hp();
    hide();  // the sniper's bullet is in flight
    seconds(0.5f);
    EXPECT_EQ(hp(), before - 18) << "a sniper's shot hurts a hero who is no longer at the scope";

    // Counted after hiding, so that the wait below ends on the first newer shot and back() is that
    // shot.
    const size_t shots = spy->sniper.size();
    expose();
    const float exposedAt = eng::Time::time();
    ASSERT_TRUE(runUntil([&] { return spy->sniper.size() > shots; }, 3));
    EXPECT_NEAR(spy->sniper.back() - exposedAt, sniper->firstShot + 0.1f, 0.15f)
        << "back in view, the first shot comes after firstShot again";
}

TEST_F(SniperRange, ADeadSnipersGlintGoesOut) {
    ASSERT_TRUE(sniper->scopeEffect);
    EXPECT_TRUE(sniper->scopeEffect->isPlaying()) << "the glint gives him away";
    killBy(*sniper, 1000);
    EXPECT_TRUE(sniper->IsDead());
    frames(2);
    // The reference itself must test empty; an effect that had merely stopped playing would not
    // pass.
    EXPECT_FALSE(sniper->scopeEffect);
}

// ---- second-pass snipers -------------------------------------------------------------

struct PassCase {
    // Goes into the save as currConstact before the level loads.
    int contract;
    bool sniperPresent;
};

class SecondPass : public ShippedScene, public ::testing::WithParamInterface<PassCase> {};

// The cases sit on both sides of the border: contract 8 still belongs to the first pass and 9
// opens the second.
TEST_P(SecondPass, FlaggedSnipersAppearOnlyFromTheSecondPass) {
    Save save;
    save.currConstact = GetParam().contract;
    save.currLevel = 4;
    ASSERT_TRUE(SaveFile::write(save));
    load("level_4");
    const bool present = eng::GameObject::find("Sniper_warehouse") != nullptr;
    EXPECT_EQ(present, GetParam().sniperPresent);
    // Counted from the live scene instead of a fixed number, so the same check holds with and
    // without the sniper. A removed sniper still in the total would make the two differ.
    int bandits = int(enemyRoot()->getComponentsInChildren<BanditBase>().size());
    EXPECT_EQ(gc->BanditAll(), bandits) << "removed before the count";
}

// The names become contract_1, contract_8 and contract_9. They must stay unique, so a second case
// for the same contract needs another naming scheme.
INSTANTIATE_TEST_SUITE_P(Contracts, SecondPass,
                         ::testing::Values(PassCase{1, false}, PassCase{8, false}, PassCase{9, true}),
                         [](const auto& info) { return "contract_" + std::to_string(info.param.contract); });

class BossLevel : public ShippedScene {};

// Guards die first to show that their deaths leave the level at 4, then the boss takes two hits of
// 100. No frame runs between his fatal hit and the checks after it, so the win and the saved
// record must be complete when addDamage returns.
TEST_F(BossLevel, TheBossOfLevelFourWinsTheLevelWithHisDeath) {
    Save save;
    save.currLevel = 4;
    ASSERT_TRUE(SaveFile::write(save));
    load("level_4");
    EXPECT_TRUE(gc->IsBossLevel());
    EXPECT_EQ(MainUI::mainUI->currentWinWindow(), MainUI::mainUI->gameObject().findChild("VICTORY_BOSS_window"));

    Boss* boss = first<Boss>();
    ASSERT_NE(boss, nullptr);
    std::vector<BanditBase*> guards;
    for (BanditBase* b : enemyRoot()->getComponentsInChildren<BanditBase>())
        if (b != boss) guards.push_back(b);
    ASSERT_GE(guards.size(), 3u) << "a few bandits guard the boss";
    for (BanditBase* g : guards) {
        killBy(*g, 1000);
        seconds(0.2f);
    }
    EXPECT_EQ(gc->CurrLevel(), 4) << "the guards alone do not win a boss level";

    killBy(*boss, 100);
    EXPECT_FALSE(boss->IsDead()) << "one rifle hit is not enough for a boss";
    seconds(0.2f);
    killBy(*boss, 100);
    EXPECT_TRUE(boss->IsDead());
    EXPECT_EQ(gc->CurrLevel(), 5) << "the boss's death wins the level";
    Save after = SaveFile::read();
    EXPECT_EQ(after.currConstact, 2);
    EXPECT_EQ(after.currLevel, 5);
    EXPECT_TRUE(after.lootBoxLoadNextStage);
}

// ---- the congressman -------------------------------------------------------------------

class Rally : public ShippedScene {
protected:
    // Loads the same scene as SniperRange but removes nobody, which is why three bandits are
    // counted here.
    void SetUp() override {
        ShippedScene::SetUp();
        load("range_special_targets");
        congressman = first<CongressmanPistol>();
        ASSERT_NE(congressman, nullptr);
        spy = congressman->gameObject().addComponent<test::TargetShotSpy>();
    }
    CongressmanPistol* congressman = nullptr;
    test::TargetShotSpy* spy = nullptr;
};

TEST_F(Rally, TheCongressmanDrawsOnlyOnTheAlarmAndShootsBack) {
    EXPECT_EQ(gc->BanditAll(), 3) << "the sniper, the bodyguard and the congressman";
    seconds(3);
    EXPECT_FALSE(congressman->pistolDrawn());
    EXPECT_TRUE(spy->right.empty());
    gc->OnAttemptEvent.raise();
    // No frame has run since the alarm, so the pistol must be drawn within the event call itself.
    EXPECT_TRUE(congressman->pistolDrawn());
    ASSERT_TRUE(runUntil([&] { return spy->right.size() >= 3; }, 15)) << "he fires at his shooting point and at the end";

    // The hit names no body part and does 1 damage, the least telling hit there is, and must still
    // kill.
    congressman->addDamage(eng::RaycastHit{}, {0, 10, -10}, 1);
    EXPECT_TRUE(congressman->IsDead()) << "any hit kills him";
    // His death must not be booked as a civilian's.
    EXPECT_EQ(gc->CivilKillCountInLeevl(), 0);
    // Lets one frame pass before the count, so that a shot already under way when he died is not
    // taken for one fired afterwards.
    frames(1);
    const size_t fired = spy->right.size();
    seconds(3);
    EXPECT_EQ(spy->right.size(), fired);
}

}  // namespace
