// Path point names, the graph state behaviours and the look randomisers.
#include <cctype>
#include <set>

#include "ActorScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/BanditBase.h"
#include "game/actors/BanditMeshConteyner.h"
#include "game/actors/ChangeColor.h"
#include "game/actors/CivilBase.h"
#include "game/actors/RandomizerHat.h"
#include "game/actors/StateMashinBandit.h"
#include "game/actors/StateMashinCivil.h"
#include "game/actors/SwichFace.h"
#include "game/actors/WayPointNames.h"

namespace {

// One path point name with its expected reading. The seconds are compared only for names that
// count as waits.
struct WaitName {
    const char* name;
    bool isWait;
    float seconds;
};

class WaitNames : public ::testing::TestWithParam<WaitName> {};

TEST_P(WaitNames, ReadTheSecondsWithAPointOrAComma) {
    const WaitName& c = GetParam();
    EXPECT_EQ(WayPointNames::isWait(c.name), c.isWait);
    if (c.isWait) {
        EXPECT_FLOAT_EQ(WayPointNames::waitSeconds(c.name), c.seconds);
    }
}

// A leading w in either case is enough to make a wait, so "walk1" is one too. Its number does not
// follow the w directly, so it reads as 0 seconds, as do "w" and "wx". An empty name is no wait.
INSTANTIATE_TEST_SUITE_P(Relax, WaitNames,
                         ::testing::Values(WaitName{"w2.5", true, 2.5f}, WaitName{"W2,5", true, 2.5f},
                                           WaitName{"w3", true, 3.0f}, WaitName{"w", true, 0.0f},
                                           WaitName{"wx", true, 0.0f}, WaitName{"walk1", true, 0.0f},
                                           WaitName{"p1", false, 0}, WaitName{"", false, 0}));

TEST(WaitNamesLog, AWaitWithoutANumberSaysSo) {
    // Other tests in the same run also read "wx", so the log is emptied first; an old message
    // could otherwise satisfy the check.
    eng::Debug::clear();
    EXPECT_FLOAT_EQ(WayPointNames::waitSeconds("wx"), 0.0f);
    EXPECT_TRUE(eng::Debug::contains("wx"));
}

// One attack point name with its expected reading. For cover points, side is 1 for "cl" and -1 for
// "cr", and loops is -1 when no number can be read, which keeps it apart from a written 0 as in
// "cl0".
struct AttackName {
    const char* name;
    bool shooting;
    int shots;
    bool cover;
    int loops;
    int side;
};

class AttackNames : public ::testing::TestWithParam<AttackName> {};

TEST_P(AttackNames, TellShootingAndCoverPoints) {
    const AttackName& c = GetParam();
    EXPECT_EQ(WayPointNames::isShooting(c.name), c.shooting);
    // The shot count is read only for shooting points, and the cover test is made only for the
    // others. Loops and side are checked for cover points alone, so the zeros in the other rows
    // are just fillers.
    if (c.shooting) {
        EXPECT_EQ(WayPointNames::shots(c.name), c.shots);
    } else {
        EXPECT_EQ(WayPointNames::isCover(c.name), c.cover);
    }
    if (c.cover) {
        EXPECT_EQ(WayPointNames::coverLoops(c.name), c.loops);
        EXPECT_EQ(WayPointNames::coverSide(c.name), c.side);
    }
}

// The rest of the name must be a whole number: "s2b" gives 0 shots, not 2. An unreadable number
// falls back differently by kind, to 0 for shots but to -1 for cover loops, as "crX" shows.
INSTANTIATE_TEST_SUITE_P(Attack, AttackNames,
                         ::testing::Values(AttackName{"s3", true, 3, false, 0, 0}, AttackName{"S1", true, 1, false, 0, 0},
                                           AttackName{"s", true, 0, false, 0, 0}, AttackName{"s2b", true, 0, false, 0, 0},
                                           AttackName{"cl", false, 0, true, -1, 1}, AttackName{"cl0", false, 0, true, 0, 1},
                                           AttackName{"cr2", false, 0, true, 2, -1}, AttackName{"crX", false, 0, true, -1, -1},
                                           AttackName{"p4", false, 0, false, 0, 0}));

// A pair of relax settings and the animator state expected from it, once for a bandit and once for
// a boss.
struct BanditIdle {
    BanditBase::relaxType relax;
    BanditBase::idleTypeEnum idle;
    const char* bandit;
    const char* boss;
};

class BanditIdles : public ::testing::TestWithParam<BanditIdle> {};

TEST_P(BanditIdles, PlayTheIdleTheSettingNames) {
    const BanditIdle& c = GetParam();
    // A bare object without a scene is enough here, since the state name is worked out from the
    // settings and the boss flag passed in.
    BanditBase b;
    b.banditRelaxType = c.relax;
    b.idleType = c.idle;
    EXPECT_EQ(StateMashinBandit::relaxState(b, false), c.bandit);
    EXPECT_EQ(StateMashinBandit::relaxState(b, true), c.boss);
}

using RT = BanditBase::relaxType;
using IT = BanditBase::idleTypeEnum;
// The walk row also sets smoke, to show that walking wins over the idle type. Aim is the one row
// where the two columns differ: a boss stands in "idle" instead.
INSTANTIATE_TEST_SUITE_P(States, BanditIdles,
                         ::testing::Values(BanditIdle{RT::walk, IT::smoke, "Walk", "Walk"},
                                           BanditIdle{RT::idle, IT::idle, "idle", "idle"},
                                           BanditIdle{RT::idle, IT::smoke, "Smoking", "Smoking"},
                                           BanditIdle{RT::idle, IT::wall_smoke, "wall_smoking", "wall_smoking"},
                                           BanditIdle{RT::idle, IT::talk, "talk", "talk"},
                                           BanditIdle{RT::idle, IT::aim, "aim", "idle"}));

// A civilian's relax type and idle type, with the animator state they should lead to.
struct CivilIdle {
    CivilBase::CivilRelaxType type;
    CivilBase::IdleTypeEnum idle;
    const char* state;
};

class CivilIdles : public ::testing::TestWithParam<CivilIdle> {};

TEST_P(CivilIdles, PlayTheIdleTheSettingNames) {
    CivilBase c;
    c.civilType = GetParam().type;
    c.idleType = GetParam().idle;
    EXPECT_EQ(StateMashinCivil::relaxState(c), GetParam().state);
}

using CT = CivilBase::CivilRelaxType;
using CI = CivilBase::IdleTypeEnum;
// Walkers and both cargo types give "Walk" whatever their idle type; only civil_idle looks at it.
// The strings are compared exactly, so odd spellings such as "Streeamer" and "Smoked" have to stay
// as they are.
INSTANTIATE_TEST_SUITE_P(States, CivilIdles,
                         ::testing::Values(CivilIdle{CT::civil_walk, CI::fan, "Walk"}, CivilIdle{CT::cargo_loop, CI::talk, "Walk"},
                                           CivilIdle{CT::cargo_noLoop, CI::talk, "Walk"}, CivilIdle{CT::civil_idle, CI::fan, "Fan"},
                                           CivilIdle{CT::civil_idle, CI::vote, "Vote"}, CivilIdle{CT::civil_idle, CI::idle, "idle"},
                                           CivilIdle{CT::civil_idle, CI::streeamer, "Streeamer"},
                                           CivilIdle{CT::civil_idle, CI::talk, "Talk"}, CivilIdle{CT::civil_idle, CI::smoke, "Smoked"},
                                           CivilIdle{CT::civil_idle, CI::sit_idle, "Sit_idle_1"}));

class Looks : public test::ActorScene {
protected:
    // Copies carry "(Clone)"; a level designer's placed civilian is named "civil_man".
    static void nameAsPlaced(CivilBase& c) { c.gameObject().setName("civil_man"); }
};

TEST_F(Looks, TheRelaxStateOfTheGraphHandsOverToTheIdleOfTheSetting) {
    BanditBase* b = bandit("bandit_rifle", {0, 0, 0}, [](BanditBase& x) { x.idleType = IT::aim; });
    CivilBase* c = civil("civil_woman_sit_idle", {2, 0, 0});
    startLevel();
    // Gives the graph three frames to leave its relax state for the configured one; the names are
    // read only after that.
    frames(3);
    EXPECT_EQ(b->getComponent<eng::Animator>()->currentStateName(), "aim");
    EXPECT_EQ(c->getComponent<eng::Animator>()->currentStateName(), "Sit_idle_1");
}

TEST_F(Looks, FacesMoveTheHeadAtlasOnAlarmAndDeath) {
    BanditBase* b = bandit("bandit_rifle", {0, 0, 0});
    BanditBase* cop = bandit("cop_pistol", {2, 0, 0});
    startLevel();
    auto face = [](BanditBase* x) { return x->getComponentInChildren<SwichFace>(true)->faceOffset(); };
    // Kept from before the alarm, so the officer's face can be compared with its own earlier value
    // and not with a fixed cell.
    const eng::Vec2 copCalm = face(cop);
    alarm();
    EXPECT_FLOAT_EQ(face(b).y, 0.75f);
    // On alarm the row is fixed, but either of two columns is accepted. Death, further down, has
    // one exact cell for bandit and officer alike.
    EXPECT_TRUE(face(b).x == 0.5f || face(b).x == 0.25f);
    EXPECT_EQ(face(cop), copCalm) << "officers keep their face";
    b->addDamageExplosuv(false);
    cop->addDamageExplosuv(false);
    EXPECT_EQ(face(b), eng::Vec2(0.75f, 0.0f));
    EXPECT_EQ(face(cop), eng::Vec2(0.75f, 0.0f));
    // Each head has its own face; the shared material is untouched.
    EXPECT_NE(face(b), face(bandit("bandit_rifle", {4, 0, 0})));
}

TEST_F(Looks, BossFacesPickTheirColumn) {
    eng::GameObject* go = eng::createObject("boss_head");
    auto* renderer = go->addComponent<eng::MeshRenderer>();
    // The head is built from bare components with a fresh material, so the offsets read below come
    // from SwichFace and not from a prefab.
    renderer->setSharedMaterial(std::make_shared<eng::Material>());
    auto* face = go->addComponent<SwichFace>();
    // Each boss type moves the column by about a sixth of the sheet: 0.16666 for type 1, 0.33332
    // for type 2.
    const float columns[] = {0.0f, 0.16666f, 0.33332f, 0.49997997f};
    for (int type = 0; type < 4; ++type) {
        face->bossIdle(type);
        EXPECT_FLOAT_EQ(face->faceOffset().x, columns[type]);
    }
    // The loop ended on type 3, so the dead face is expected in that same column: for a boss,
    // death moves the row and leaves x alone.
    face->swichDead(true, false);
    EXPECT_FLOAT_EQ(face->faceOffset().y, 0.16336f);
    EXPECT_FLOAT_EQ(face->faceOffset().x, columns[3]);
}

TEST_F(Looks, CiviliansWearOneOfTwoSetsOfTheClothesSheetOnEveryPart) {
    auto sheet = eng::Resources::load<eng::Texture>("textures/clothes");
    ASSERT_TRUE(sheet);
    int second = 0;
    const int n = 60;
    for (int i = 0; i < n; ++i) {
        // Alternates the two prefabs, which gives 30 men and 30 women.
        CivilBase* c = civil(i % 2 ? "civil_man_walk" : "civil_woman_idle", {0, 0, float(i)});
        std::vector<eng::Vec2> offsets;
        // Only parts drawn with the clothes sheet are collected; parts with another texture have
        // offsets of their own that say nothing about the set.
        for (auto* part : c->getComponentsInChildren<eng::SkinnedMeshRenderer>(true))
            if (part->material().mainTexture == sheet) offsets.push_back(part->material().mainTextureOffset);
        // Has to be an assertion that stops the test, since front() on an empty list below would
        // be undefined.
        ASSERT_GE(offsets.size(), 5u) << "the shirt is drawn in parts";
        for (const eng::Vec2& o : offsets) EXPECT_EQ(o, offsets.front()) << "one set for the whole body";
        // Half a sheet up is the second set. Anything else must be exactly the first set, so a
        // third offset would fail.
        if (offsets.front() == eng::Vec2(0, 0.5f)) ++second;
        else EXPECT_EQ(offsets.front(), eng::Vec2(0, 0));
    }
    // With 60 civilians the limits are 18 and 42, so 19 to 41 pass. An even split would give 30,
    // which leaves wide room for chance while still catching a choice that always falls on one
    // side.
    EXPECT_GT(second, n * 30 / 100);
    EXPECT_LT(second, n * 70 / 100);
}

TEST_F(Looks, CivilianFacesAreTheWomansOrOneOfTheTwoMensCells) {
    auto sheet = eng::Resources::load<eng::Texture>("textures/faces");
    auto face = [](CivilBase* c) {
        return c->transform().find("root/hips/spine1/spine2/chest/neck/head/mesh")->gameObject().getComponent<eng::MeshRenderer>();
    };
    // The set drops repeats, so comparing it as a whole proves two things: both cells turned up,
    // and no other did. Thirty men make it very unlikely that an even choice misses one of them.
    std::set<std::pair<float, float>> men;
    for (int i = 0; i < 30; ++i) {
        eng::MeshRenderer* head = face(civil("civil_man_idle", {0, 0, float(i)}));
        ASSERT_TRUE(head);
        EXPECT_EQ(head->material().mainTexture, sheet);
        men.insert({head->material().mainTextureOffset.x, head->material().mainTextureOffset.y});
    }
    EXPECT_EQ(men, (std::set<std::pair<float, float>>{{0.0f, 0.25f}, {0.5f, 0.25f}}));
    EXPECT_EQ(face(civil("civil_woman_idle", {3, 0, 0}))->material().mainTextureOffset, eng::Vec2(0.25f, 0.25f));
    // The congressman is not a passer-by: he keeps the face his prefab gives him.
    CivilBase* congressman = civil("congressman", {5, 0, 0});
    EXPECT_EQ(face(congressman)->material().mainTextureOffset, eng::Vec2(0.5f, 0.5f));
}

TEST_F(Looks, APlainCivilManGetsAHatAboutSevenTimesInTen) {
    int withHat = 0;
    // For 200 men the limits work out at 110 and 166, so 111 to 165 pass; seven in ten would be
    // 140.
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        // Renamed to the plain placed name, since that is the name for which going hatless is
        // expected. The woman below keeps the name of her copy and must have a hat.
        CivilBase* c = civil("civil_man_fan", {0, 0, float(i)}, nameAsPlaced);
        if (c->hatToThrow) {
            ++withHat;
            EXPECT_TRUE(c->hatToThrow->activeSelf());
        }
    }
    EXPECT_GT(withHat, n * 55 / 100);
    EXPECT_LT(withHat, n * 83 / 100);
    CivilBase* woman = civil("civil_woman_fan", {5, 0, 0});
    EXPECT_NE(woman->hatToThrow.get(), nullptr) << "everyone else always gets one";
}

TEST_F(Looks, AHatlessCivilianHasNothingToKnockOff) {
    CivilBase* c = nullptr;
    // Keeps making men until one comes out without a hat. With about seven in ten wearing one,
    // fifty hats in a row has a chance of roughly two in a hundred million, so the check after the
    // loop should hardly ever fail by luck.
    for (int i = 0; i < 50 && (!c || c->hatToThrow); ++i) c = civil("civil_man_fan", {0, 0, float(i)}, nameAsPlaced);
    ASSERT_TRUE(c && !c->hatToThrow);
    startLevel();
    eng::RaycastHit hit;
    // A body hit with only the transform filled in. The point is that the death path copes with an
    // empty hatToThrow.
    hit.transform = c->transform().find("root/hips");
    c->addDamage(hit, {0, 8, -20}, 100, false, false, false);
    EXPECT_TRUE(c->IsDead());
}

TEST_F(Looks, TintsGoThroughPerRendererPropertiesNotACopiedMaterial) {
    eng::GameObject* go = eng::createObject("crate");
    // Kept inactive while it is put together, so the shared material and the colour are in place
    // before the object first becomes active.
    go->setActive(false);
    auto* renderer = go->addComponent<eng::MeshRenderer>();
    auto shared = std::make_shared<eng::Material>();
    renderer->setSharedMaterial(shared);
    auto* tint = go->addComponent<ChangeColor>();
    tint->_colorMain = eng::Color(1, 0, 0, 1);
    go->setActive(true);
    frames(1);
    eng::MaterialPropertyBlock block;
    // Reads the renderer's property block and not its material, because that is where the tint has
    // to be.
    renderer->getPropertyBlock(block);
    eng::Color c;
    ASSERT_TRUE(block.getColor("_Color", c));
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    // The same variable is filled again here, so the alpha checked next belongs to the emission
    // colour and not to the red tint.
    EXPECT_TRUE(block.getColor("_Emission", c));
    EXPECT_EQ(c.a, 0.0f);
    EXPECT_FALSE(renderer->hasOwnMaterial());
}

// The bandana marks the ordinary bandits; a boss goes without it, whatever
// his weapon and face, and keeps the hat a head shot knocks off.
TEST_F(Looks, BanditsWearTheBandanaAndBossesDoNot) {
    // A prefab and whether its bandana should be visible. The object itself is expected on every
    // rig, so what differs is visibility and not presence.
    struct Case {
        const char* prefab;
        bool bandana;
    };
    const Case cases[] = {{"bandit_pistol", true},     {"bandit_rifle", true},       {"bandit_tommy", true},
                          {"boss_pistol", false},      {"boss_pistol_two", false},   {"boss_pistol_three", false},
                          {"boss_pistol_four", false}, {"boss_tommy", false},        {"boss_tommy_two", false},
                          {"boss_tommy_three", false}, {"boss_tommy_four", false}};
    float x = 0;
    for (const Case& c : cases) {
        // Adds the prefab's name to any failure in this round. The assertions below leave the
        // whole test, so after one of them fails the remaining prefabs are not looked at.
        SCOPED_TRACE(c.prefab);
        BanditBase* b = bandit(c.prefab, {x, 0, 0});
        x += 2;
        ASSERT_TRUE(b);
        eng::GameObject* neck = b->gameObject().findChild("root/hips/spine1/spine2/chest/neck");
        ASSERT_TRUE(neck);
        eng::GameObject* bandana = neck->findChild("Bandana");
        ASSERT_TRUE(bandana) << "every rig carries one";
        auto* cloth = bandana->getComponent<eng::MeshRenderer>();
        ASSERT_TRUE(cloth);
        // A bandana may be hidden by switching off its renderer or by deactivating the object or a
        // parent; either one counts as not worn.
        EXPECT_EQ(cloth->enabled() && bandana->activeInHierarchy(), c.bandana);
        eng::GameObject* hat = neck->findChild("head/hat");
        ASSERT_TRUE(hat);
        // The hat that gets thrown must be the very one seen on the head, otherwise a head shot
        // would knock off something else.
        EXPECT_EQ(b->hatToThrow.get(), hat);
        EXPECT_TRUE(hat->getComponent<eng::MeshRenderer>()->enabled());
        EXPECT_TRUE(hat->getComponent<eng::Collider>()) << "a head shot can hit the hat";
    }
}

TEST_F(Looks, ArmouredBanditsWearTheArmouredSkin) {
    BanditBase* normal = bandit("bandit_rifle", {0, 0, 0});
    // The flag is set in the callback here, while the other bandit gets it later through
    // setTwiseShow(), so both ways of putting on the armour are covered.
    BanditBase* armoured = bandit("bandit_rifle", {2, 0, 0}, [](BanditBase& b) { b.twiseShow = true; });
    // Compares the shared material, which is the same object the mesh container holds; a copy made
    // for one renderer would not be equal to it.
    auto bodyMat = [](BanditBase* b) { return b->gameObject().findChild("body")->getComponent<eng::MeshRenderer>()->sharedMaterial; };
    EXPECT_EQ(bodyMat(normal), normal->mainMescCont->bodyMat);
    EXPECT_EQ(bodyMat(armoured), armoured->defenceMescCont->bodyMat);
    EXPECT_EQ(armoured->hatToThrow->getComponent<eng::MeshRenderer>()->sharedMaterial, armoured->defenceMescCont->hatMat);
    // The level set-up arms a police officer after it was made.
    normal->setTwiseShow();
    // The bandit was already dressed in the normal skin, so setTwiseShow() has to swap the
    // material itself and not merely set the flag.
    EXPECT_EQ(bodyMat(normal), normal->defenceMescCont->bodyMat);
}

}  // namespace
