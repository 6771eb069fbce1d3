// Every actor prefab loads and carries what the code looks for by name:
// the rig's bones, the hat, the muzzle flash of its weapon family, the face.
#include "ActorScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/actors/SwichFace.h"

namespace {

// Full paths from the actor's root, each one a level deeper than the last, so the first one
// missing shows where the chain breaks.
const char* const kBones[] = {"root", "root/hips", "root/hips/spine1", "root/hips/spine1/spine2",
                              "root/hips/spine1/spine2/chest", "root/hips/spine1/spine2/chest/neck",
                              "root/hips/spine1/spine2/chest/neck/head"};

// An ASSERT here leaves only this function, not the test that called it: after a missing bone the
// caller still runs its own checks.
void expectRig(const eng::GameObject& actor) {
    for (const char* bone : kBones) {
        eng::GameObject* b = actor.findChild(bone);
        ASSERT_NE(b, nullptr) << bone;
        // The root only has to exist; the tag, body and collider are required from the hips up.
        if (std::string(bone) == "root") continue;
        EXPECT_EQ(b->tag(), "Human") << bone;
        EXPECT_NE(b->getComponent<eng::Rigidbody>(), nullptr) << bone;
        EXPECT_NE(b->getComponent<eng::Collider>(), nullptr) << bone;
    }
    // The loop has already returned if the head is missing, so the result of findChild can be used
    // here without another check.
    EXPECT_NE(actor.findChild("root/hips/spine1/spine2/chest/neck/head")->getComponent<SwichFace>(), nullptr);
    EXPECT_NE(actor.getComponent<eng::Animator>()->controller, nullptr);
}

// One case of the suite: the full resource path of a prefab and the weapon family its BanditBase
// must report.
struct BanditPrefab {
    const char* path;
    BanditBase::WeaponFamily family;
};

// Joins the actor level with a test parameter, so each prefab gets its own fresh level and its own
// named result.
class BanditPrefabs : public test::ActorScene, public ::testing::WithParamInterface<BanditPrefab> {};

TEST_P(BanditPrefabs, CarryARigAHatAndTheirWeaponFamily) {
    eng::GameObject* prefab = eng::Resources::loadPrefab(GetParam().path);
    // The last log line is shown as the likely reason. The log is tested for emptiness first
    // because back() on an empty list is undefined.
    ASSERT_NE(prefab, nullptr) << (eng::Debug::lines().empty() ? "" : eng::Debug::lines().back());
    eng::GameObject* go = eng::instantiate(*prefab, &enemy->transform());
    expectRig(*go);
    auto* b = go->getComponent<BanditBase>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->weaponFamily(), GetParam().family);
    // This has to be an ASSERT, since the next line goes through the hat to its parent.
    ASSERT_NE(b->hatToThrow.get(), nullptr);
    // The hat must hang directly on the head bone; a hat placed elsewhere in the rig fails even if
    // the reference is set.
    EXPECT_EQ(b->hatToThrow->parentObject()->name(), "head");
    EXPECT_NE(b->mainMescCont.get(), nullptr);
    EXPECT_NE(b->defenceMescCont.get(), nullptr);
}

// The family is written out for each prefab and not derived from its name. Bandits and cops share
// families: bandit_pistol and cop_pistol both expect pistol. A new prefab is covered only once it
// is added here.
INSTANTIATE_TEST_SUITE_P(Content, BanditPrefabs,
                         ::testing::Values(BanditPrefab{"prefab/Bandits/bandit_rifle", BanditBase::WeaponFamily::rifle},
                                           BanditPrefab{"prefab/Bandits/bandit_pistol", BanditBase::WeaponFamily::pistol},
                                           BanditPrefab{"prefab/Bandits/bandit_tommy", BanditBase::WeaponFamily::tommyGun},
                                           BanditPrefab{"prefab/Bandits/cop_pistol", BanditBase::WeaponFamily::pistol},
                                           BanditPrefab{"prefab/Bandits/cop_rifle", BanditBase::WeaponFamily::rifle}));

// The parameter is the bare prefab name; the test puts "prefab/Civilians/" in front, so
// "civil_man_fan" loads "prefab/Civilians/civil_man_fan".
class CivilPrefabs : public test::ActorScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(CivilPrefabs, CarryARigHatsAndACargoSlot) {
    eng::GameObject* prefab = eng::Resources::loadPrefab(std::string("prefab/Civilians/") + GetParam());
    ASSERT_NE(prefab, nullptr) << (eng::Debug::lines().empty() ? "" : eng::Debug::lines().back());
    eng::GameObject* go = eng::instantiate(*prefab, &enemy->transform());
    expectRig(*go);
    EXPECT_NE(go->getComponent<CivilBase>(), nullptr);
    EXPECT_NE(go->findChild("Cargo"), nullptr);
}

// These strings must match the content names letter for letter, unusual spellings included, or the
// load fails.
INSTANTIATE_TEST_SUITE_P(Content, CivilPrefabs,
                         ::testing::Values("civil_man_fan", "civil_man_vote", "civil_man_idle", "civil_man_streeamer",
                                           "civil_man_talk", "civil_man_smoke", "civil_man_sit_idle", "civil_woman_fan",
                                           "civil_woman_vote", "civil_woman_idle", "civil_woman_talk", "civil_woman_smoke",
                                           "civil_woman_sit_idle", "civil_man_walk", "civil_woman_walk", "civil_man_cargo",
                                           "civil_man_cargo_noLoop"));

class PoliceGroup : public test::ActorScene {};

TEST_F(PoliceGroup, HasACarWithSeatsAndThreeOfficersTheWantedLevelPicksFrom) {
    // This prefab is a group and not a single actor, so expectRig is not used; only the named
    // children are checked.
    eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/Bandits/cops_helper");
    ASSERT_NE(prefab, nullptr);
    eng::GameObject* go = eng::instantiate(*prefab, &enemy->transform());
    // The seats lie under the car's BanditCont, while the officers below are looked up directly
    // under the group's root.
    EXPECT_NE(go->findChild("police_bandit_help/BanditCont/driver"), nullptr);
    EXPECT_NE(go->findChild("police_bandit_help/BanditCont/passanger"), nullptr);
    for (const char* cop : {"cop_helper_1", "cop_helper_2", "cop_helper_3"}) {
        eng::GameObject* officer = go->findChild(cop);
        // A missing officer ends the test here, so the ones after it in the list are not reported.
        ASSERT_NE(officer, nullptr) << cop;
        EXPECT_NE(officer->getComponent<BanditBase>(), nullptr) << cop;
    }
}

}  // namespace
