// The bosses and the congressman on their shipped prefabs: health, faces,
// a weapon in each hand, the boss's relax pose, and the congressman's one
// last shot from a safe area. Their scenes are played in the integration
// tests (test_special_target_scenes).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ActorScene.h"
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

// ---- bosses ---------------------------------------------------------------------------

struct BossCase {
    // Also used as the test name suffix, so it may hold only letters, digits and underscores.
    const char* prefab;
    Boss::WeaponTypeEnum weapon;
    // From 0 to 3. The test uses it as an index into its table of face columns.
    int face;
};

class BossPrefab : public test::ActorScene, public ::testing::WithParamInterface<BossCase> {};

// Runs once for each boss prefab and checks what the prefab and level start leave behind: health,
// weapons, muzzle effects, face and health bar. No shot is fired.
TEST_P(BossPrefab, TakesBossHpAFaceAWeaponInEachHandAndTheTallBar) {
    const BossCase c = GetParam();
    hero();
    BanditBase* b = bandit(c.prefab, {0, 0, 0});
    ASSERT_NE(b, nullptr);
    // bandit() hands back the base type. The cast proves that the prefab carries a Boss and gives
    // access to its weapon and face settings.
    auto* boss = dynamic_cast<Boss*>(b);
    ASSERT_NE(boss, nullptr);
    startLevel();
    EXPECT_EQ(boss->weaponType, c.weapon);
    EXPECT_EQ(int(boss->faceType), c.face);
    EXPECT_EQ(boss->MaxHP(), 200);
    EXPECT_TRUE(gc->IsBossLevel()) << "the boss tells the controller";

    // For a pistol boss "Revolver" must be active in both hands and "TommyGun" must be gone; for
    // the others it is the reverse. The unwanted weapon has to be absent from the hand, not just
    // inactive.
    const char* kept = c.weapon == Boss::WeaponTypeEnum::pistol ? "Revolver" : "TommyGun";
    const char* gone = c.weapon == Boss::WeaponTypeEnum::pistol ? "TommyGun" : "Revolver";
    for (const char* hand : {"hand_R", "hand_L"}) {
        EXPECT_TRUE(b->gameObject().findChild(std::string(hand) + "/" + kept)->activeSelf()) << hand;
        EXPECT_EQ(b->gameObject().findChild(std::string(hand) + "/" + gone), nullptr) << hand;
    }
    ASSERT_TRUE(b->effectShot && b->effectShotBossLeft);
    // Two steps up from each effect must be the matching hand. This catches effects wired to the
    // wrong side, which would show the left gun's flash on the right.
    EXPECT_EQ(b->effectShot->gameObject().parentObject()->parentObject()->name(), "hand_R");
    EXPECT_EQ(b->effectShotBossLeft->gameObject().parentObject()->parentObject()->name(), "hand_L");
    EXPECT_EQ(b->weaponFamily(), c.weapon == Boss::WeaponTypeEnum::pistol ? BanditBase::WeaponFamily::pistol
                                                                          : BanditBase::WeaponFamily::tommyGun);

    // The head atlas columns by face type, about a sixth of the sheet apart; face 2 expects
    // 0.33332.
    const float faceX[] = {0.0f, 0.16666f, 0.33332f, 0.49997997f};
    auto* face = b->transform().find("root/hips/spine1/spine2/chest/neck/head")->gameObject().getComponent<SwichFace>();
    EXPECT_FLOAT_EQ(face->faceOffset().x, faceX[c.face]);

    eng::GameObject* bar = b->healthBar();
    ASSERT_NE(bar, nullptr);
    // Measured from the boss's own position, so the bar must sit 3.4 above it wherever he stands.
    EXPECT_NEAR(bar->transform().position().y - b->transform().position().y, 3.4f, 1e-4f);
    EXPECT_NE(bar->transform().find("Icon_armored"), nullptr) << "the boss's bar keeps its frame";
}

// Four faces for each of the two weapons, which makes eight prefabs.
INSTANTIATE_TEST_SUITE_P(
    Shipped, BossPrefab,
    ::testing::Values(BossCase{"boss_pistol", Boss::WeaponTypeEnum::pistol, 0},
                      BossCase{"boss_pistol_two", Boss::WeaponTypeEnum::pistol, 1},
                      BossCase{"boss_pistol_three", Boss::WeaponTypeEnum::pistol, 2},
                      BossCase{"boss_pistol_four", Boss::WeaponTypeEnum::pistol, 3},
                      BossCase{"boss_tommy", Boss::WeaponTypeEnum::tommigan, 0},
                      BossCase{"boss_tommy_two", Boss::WeaponTypeEnum::tommigan, 1},
                      BossCase{"boss_tommy_three", Boss::WeaponTypeEnum::tommigan, 2},
                      BossCase{"boss_tommy_four", Boss::WeaponTypeEnum::tommigan, 3}),
    [](const auto& info) { return std::string(info.param.prefab); });

class BossFight : public test::ActorScene {};

TEST_F(BossFight, AnArmouredBossHasDoubleHealth) {
    hero();
    BanditBase* b = bandit("boss_tommy", {0, 0, 0}, [](BanditBase& x) { x.twiseShow = true; });
    startLevel();
    // Twice the 200 that the plain boss prefabs are checked for.
    EXPECT_EQ(b->MaxHP(), 400);
}

class BossHands : public test::ActorScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(BossHands, FireBothWeaponsOnceAlarmed) {
    hero();
    BanditBase* b = bandit(GetParam(), {0, 0, 0});
    // The spy goes on before the level starts, so a shot fired too early, during the calm part,
    // would be recorded as well.
    auto* spy = b->gameObject().addComponent<test::TargetShotSpy>();
    startLevel();
    seconds(2);
    EXPECT_TRUE(spy->right.empty() && spy->left.empty()) << "calm until the alarm";
    alarm();
    seconds(6);
    // At least two shots from each hand are required first; without that, the equal counts checked
    // below would also hold for a boss who had not fired at all.
    EXPECT_GE(spy->right.size(), 2u);
    EXPECT_GE(spy->left.size(), 2u);
    EXPECT_EQ(spy->right.size(), spy->left.size()) << "every shooting clip fires both hands";
}

INSTANTIATE_TEST_SUITE_P(Shipped, BossHands, ::testing::Values("boss_pistol", "boss_tommy"),
                         [](const auto& info) { return std::string(info.param); });

// Gives both the same aim setting, so the difference in state can only come from one being a boss.
// The state is read from the running animator, not from the name lookup alone.
TEST_F(BossFight, AnAimingBossStandsIdleWhereABanditAims) {
    hero();
    BanditBase* boss = bandit("boss_pistol", {0, 0, 0}, [](BanditBase& x) { x.idleType = BanditBase::idleTypeEnum::aim; });
    BanditBase* gunman = bandit("bandit_rifle", {4, 0, 0}, [](BanditBase& x) { x.idleType = BanditBase::idleTypeEnum::aim; });
    startLevel();
    frames(5);
    EXPECT_EQ(boss->getComponent<eng::Animator>()->currentStateName(), "idle");
    EXPECT_EQ(gunman->getComponent<eng::Animator>()->currentStateName(), "aim");
}

// ---- the congressman ----------------------------------------------------------------

class CongressmanSafeArea : public test::ActorScene {};

TEST_F(CongressmanSafeArea, StoppedByASafeAreaHeFiresOneShotAndStandsStill) {
    hero();
    // Points 10 and 20 units ahead leave him room to run on, so the later position check would
    // notice if stopAndShot() did not hold him.
    eng::GameObject* escape = path("escape", {{"p0", 0, 10}, {"p1", 0, 20}});
    CivilBase* c = civil("congressman", {0, 0, 0}, [&](CivilBase& x) {
        x.civilAttemptType = CivilBase::CivilAttemptType::run;
        x.wayPointsAttempt = escape;
    });
    ASSERT_NE(c, nullptr);
    // civil() returns the base type, and stopAndShot() is called through CongressmanPistol, so the
    // prefab must carry that class.
    auto* congressman = dynamic_cast<CongressmanPistol*>(c);
    ASSERT_NE(congressman, nullptr);
    auto* spy = c->gameObject().addComponent<test::TargetShotSpy>();
    startLevel();
    EXPECT_EQ(gc->BanditAll(), 1) << "he counts as an enemy";
    alarm();
    seconds(1);
    congressman->stopAndShot();
    // Taken right after the call, so the 0.3 allowed below covers only a short slide to a halt.
    const eng::Vec3 stoppedAt = c->transform().position();
    seconds(8);
    // Exactly one shot in eight seconds: he must fire, and he must not go on firing.
    EXPECT_EQ(spy->right.size(), 1u);
    EXPECT_LT(glm::length(c->transform().position() - stoppedAt), 0.3f);
}

}  // namespace
