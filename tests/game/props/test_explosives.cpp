// Barrels, traps, kill zones, safe areas, bottles, glass and cigarettes on
// their shipped prefabs, against real bandits and civilians.
#include <string>

#include "engine/core/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorScene.h"
#include "game/actors/ActorTools.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/GameControll.h"
#include "game/player/HitReactions.h"
#include "game/props/Barrel_explosiv.h"
#include "game/props/BottleTrap.h"
#include "game/props/BoxColliderController.h"
#include "game/props/BrokenGlass.h"
#include "game/props/KillBoxCollider.h"
#include "game/props/PushedMy.h"
#include "game/props/SaveArea.h"
#include "game/props/TrapsActivation.h"

using BS = BanditBase::BanditState;

namespace {

// A boss that records the hits it is given: a boss answers each explosion
// with a hit of its own, so the count shows how often a blast reached him.
class RecordingBoss : public BanditBase {
public:
    int hits = 0;
    // Sets the base's flag by hand, because the emptied setUp() and start() do nothing.
    void makeBoss() { _isBoss = true; }
    // Only counts and leaves out the base, so the boss does not die and a second hit from the same
    // blast would show.
    void addDamage(const eng::RaycastHit&, const eng::Vec3&, int, bool, bool, bool, bool) override { ++hits; }
    void setUp() override {}
    void awake() override {}
    void start() override {}
    void update() override {}
};

// Builds on the actor scene: props come from their shipped prefabs and hang under the level
// object. Tests place everything, call startLevel() and let a few frames pass before they set
// anything off.
class Explosives : public test::ActorScene {
protected:
    eng::GameObject* prop(const std::string& name, const eng::Vec3& at) {
        eng::GameObject* tmpl = eng::Resources::loadPrefab("prefab/Props/" + name);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A missing
        // prefab is reported and comes back as null.
        EXPECT_NE(tmpl, nullptr) << name;
        if (!tmpl) return nullptr;
        return eng::instantiate(*tmpl, at, eng::Quat(1, 0, 0, 0), &level->transform());
    }
    Barrel_explosiv* barrel(const eng::Vec3& at, const std::string& name = "Barrel_explosiv") {
        eng::GameObject* go = prop(name, at);
        return go ? go->getComponent<Barrel_explosiv>() : nullptr;
    }
    BanditBase* standing(const eng::Vec3& at) { return bandit("bandit_rifle", at); }
    // A loose crate lying about.
    eng::Rigidbody* crate(const eng::Vec3& at) {
        eng::GameObject* go = eng::createObject("crate", &level->transform());
        go->transform().setPosition(at);
        go->addComponent<eng::BoxCollider>()->size = eng::Vec3(0.6f);
        auto* rb = go->addComponent<eng::Rigidbody>();
        // Gravity stays on, unlike a floating target, so the crate has to come to rest before its
        // speed says anything about a blast.
        rb->mass = 5;
        return rb;
    }
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle. Take the
    // Ref while the object still exists.
    bool gone(const eng::Ref<eng::GameObject>& r) const { return !r; }
};

TEST_F(Explosives, AShotBarrelGoesOffOnceKillingAndThrowingWhatIsInItsRadius) {
    Barrel_explosiv* b = barrel({0, 0, 0});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject().tag(), "explosiv");
    BanditBase* near = standing({2, 0, 0});
    BanditBase* far = standing({5, 0, 0});
    eng::Rigidbody* box = crate({0, 0.3f, -2});
    startLevel();
    frames(5);
    // Taken before the blast, since the barrel is destroyed further down.
    eng::Ref<eng::GameObject> barrelObject = &b->gameObject();

    EXPECT_TRUE(HitReactions::barrel(b->gameObject())) << "the bullet's reaction reaches the barrel";
    EXPECT_TRUE(b->_start);
    EXPECT_FALSE(b->gameObject().findChild("effect")) << "the burst moved out to outlive the barrel";
    // The blast works on its surroundings a frame after it is started, so the results are read
    // only now.
    frames(1);
    EXPECT_TRUE(near->IsDead());
    EXPECT_FALSE(far->IsDead()) << "5 units is outside radiusExplosiv (3)";
    // The crate lies at z = -2 from the barrel, so "away" means a negative z.
    EXPECT_LT(box->velocity().z, -1.0f) << "loose props are thrown away from the barrel";
    EXPECT_GT(box->velocity().y, 0.0f) << "and upwards";
    EXPECT_FALSE(b->gameObject().findChild("visualObject"));

    // Someone who walks up to the wreck afterwards is safe: it went off once.
    BanditBase* late = standing({1, 0, 0});
    frames(2);
    // Both ways of setting the barrel off are tried again, with someone one unit away who would
    // die if either worked.
    b->startExolosiv();
    b->startExolosivTime();
    seconds(1);
    EXPECT_FALSE(late->IsDead());
    // With the second above and the few frames this passes 3 s, the time after which the wreck is
    // removed.
    seconds(2.1f);
    EXPECT_TRUE(gone(barrelObject)) << "the barrel goes 3 s after the blast";
}

TEST_F(Explosives, ABlastSetsOffANeighbourAfterItsDelayAndOnlyABlastSetsOffAShotProofBarrel) {
    Barrel_explosiv* first = barrel({0, 0, 0});
    Barrel_explosiv* second = barrel({2.5f, 0, 0});
    // Turns off the reaction to direct hits and leaves only the one to a neighbour's blast.
    second->reactOnStraightHit = false;
    BanditBase* bySecond = standing({5, 0, 0});  // 5 from the first, 2.5 from the second
    startLevel();
    frames(5);

    second->startExolosiv();
    frames(1);
    EXPECT_FALSE(second->_start) << "a bullet does not set it off";

    first->startExolosiv();
    // 0.4 s is still short of the 0.5 s delay; the next 0.2 s go past it. Testing both sides shows
    // that the delay is kept and not just that the barrel goes off at some time.
    seconds(0.4f);
    EXPECT_FALSE(second->_start);
    EXPECT_FALSE(bySecond->IsDead());
    seconds(0.2f);
    EXPECT_TRUE(second->_start) << "explTimeOut (0.5 s) after the first blast";
    EXPECT_TRUE(second->timeOutHitCheck);
    frames(1);
    EXPECT_TRUE(bySecond->IsDead());
}

TEST_F(Explosives, OneBlastReachesACharacterOnceThroughAllItsColliders) {
    Barrel_explosiv* b = barrel({0, 0, 0});
    eng::GameObject* root = eng::createObject("boss", &enemy->transform());
    auto* boss = root->addComponent<RecordingBoss>();
    boss->makeBoss();
    // The bones stand 1.5 to the side at heights 0.5, 1.1 and 1.7. The farthest is about 2.3 units
    // from the barrel's origin, so all three are within the radius of 3 and could each bring a
    // hit.
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* bone = eng::createObject("bone_" + std::to_string(i), &root->transform());
        bone->setTag("Human");
        bone->transform().setPosition({1.5f, 0.5f + 0.6f * float(i), 0});
        bone->addComponent<eng::BoxCollider>()->size = eng::Vec3(0.4f);
        // Kinematic, so the bones do not fall out of place before the blast.
        bone->addComponent<eng::Rigidbody>()->isKinematic = true;
    }
    frames(2);
    b->startExolosiv();
    frames(1);
    EXPECT_EQ(boss->hits, 1) << "three colliders in the blast, one explosion";
}

TEST_F(Explosives, ADecorativeBarrelOnlyPlaysItsEffects) {
    Barrel_explosiv* b = barrel({0, 0, 0}, "Barrel_decor");
    ASSERT_TRUE(b->doNotInteract);
    BanditBase* near = standing({1.5f, 0, 0});
    eng::Rigidbody* box = crate({0, 0.3f, -1.5f});
    startLevel();
    // Gives the crate time to come to rest; otherwise its own fall would be taken for a push.
    seconds(0.5f);
    auto* smoke = b->gameObject().findChild("some_smoke")->getComponent<eng::ParticleSystem>();
    b->startExolosiv();
    frames(1);
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_FALSE(near->IsDead());
    // A small tolerance for the remaining movement of a resting body.
    EXPECT_NEAR(glm::length(box->velocity()), 0.0f, 0.05f);
    EXPECT_FALSE(b->gameObject().findChild("visualObject")) << "the drum bursts";
}

TEST_F(Explosives, ABlastArmsAFuelSpillThatKillsWhoeverStandsInIt) {
    eng::GameObject* spill = prop("killBoxExplosiv", {4, 0, 0});
    Barrel_explosiv* b = barrel({0, 0, 0});
    // At 5.5 he is outside the barrel's radius of 3, so only the spill, centred on x = 4, can kill
    // him.
    BanditBase* inSpill = standing({5.5f, 0, 0});  // beyond the barrel's radius
    standing({20, 0, 20});  // the level goes on (no slow motion of the win)
    startLevel();
    seconds(0.5f);
    EXPECT_FALSE(inSpill->IsDead()) << "an unlit spill is harmless";
    eng::Ref<eng::GameObject> spillRef = spill;
    b->startExolosiv();
    // The blast has to arm the spill first and the spill then has to find who stands in it, so one
    // frame is not relied on.
    frames(3);
    EXPECT_TRUE(spill->getComponent<KillBoxCollider>()->_start);
    EXPECT_TRUE(inSpill->IsDead()) << "standing in it since before it was lit";
    // Just under the 5 s of destroyTime, and the 0.4 s below go just over it. The spill must
    // outlast the first wait and be gone after the second.
    seconds(4.8f);
    EXPECT_FALSE(gone(spillRef));
    seconds(0.4f);
    EXPECT_TRUE(gone(spillRef)) << "destroyTime (5 s) after its first contact";
}

TEST_F(Explosives, ShootingATrapsRopeDropsTheLoadAndItsKillBoxKillsTheBanditUnderIt) {
    eng::GameObject* trap = prop("Trap_load", {0, 0, 0});
    ASSERT_NE(trap, nullptr);
    BanditBase* under = standing({0, 0, 0});
    BanditBase* aside = standing({4, 0, 0});
    startLevel();
    seconds(0.5f);
    eng::GameObject* load = trap->findChild("visualObject/load");
    // The hanging height is noted before the trap is sprung, to measure the fall against it.
    const float hangs = load->transform().position().y;
    EXPECT_FALSE(under->IsDead()) << "an unsprung kill box is harmless";

    eng::GameObject* rope = trap->findChild("trigger/rope");
    ASSERT_EQ(rope->tag(), "traps");
    // The reaction gets the rope, the part a bullet meets, and must find the trap above it.
    EXPECT_TRUE(HitReactions::trap(*rope));
    frames(2);
    EXPECT_FALSE(trap->findChild("trigger")) << "the rope goes";
    // A kinematic body ignores gravity; clearing the flag is what lets the load fall.
    EXPECT_FALSE(load->getComponent<eng::Rigidbody>()->isKinematic);
    EXPECT_TRUE(under->IsDead());
    EXPECT_FALSE(aside->IsDead());
    seconds(1.5f);
    EXPECT_LT(load->transform().position().y, hangs - 2.5f) << "the load fell";
    // The killer object is still there, but without its collider it can touch nobody, so a load
    // that has landed is harmless.
    EXPECT_EQ(load->findChild("killer")->getComponent<eng::Collider>(), nullptr)
        << "near the ground the load stops killing";
}

TEST_F(Explosives, ABlastSpringsATrapNearby) {
    eng::GameObject* trap = prop("Trap_load", {0, 0, 0});
    Barrel_explosiv* b = barrel({0, 4.2f, 2.5f});  // on a ledge beside the hanging load
    // No ledge is built here. Being kinematic holds the barrel at 4.2 until it goes off; otherwise
    // it would drop away from the load.
    b->getComponent<eng::Rigidbody>()->isKinematic = true;
    startLevel();
    frames(5);
    b->startExolosiv();
    frames(2);
    EXPECT_TRUE(trap->getComponent<TrapsActivation>()->sprung());
    EXPECT_FALSE(trap->findChild("visualObject/load")->getComponent<eng::Rigidbody>()->isKinematic);
}

TEST_F(Explosives, AnAlarmedBanditRunningIntoASafeAreaStopsAndShootsFromThere) {
    eng::GameObject* area = prop("saveArea", {0, 0, 6});
    // Arms the area; without this he would run on through it, as the next test shows.
    area->getComponent<SaveArea>()->start = true;
    eng::GameObject* attack = path("attack", {{"a", 0, 12}, {"end", 0, 20}});
    // The path leads through the area at z = 6 and on to 20, so stopping early can only be the
    // area's doing.
    BanditBase* runner = bandit("bandit_rifle", {0, 0, 0}, [&](BanditBase& b) {
        b.banditAttemptType = BanditBase::attemptType::run;
        b.speedAttempy = 3;
        b.wayPointsAttempt = attack;
    });
    startLevel();
    alarm();
    // Waits for both the shooting state and a speed of 0, since he could shoot while still moving.
    // The test fails if this takes longer than 6 s.
    ASSERT_TRUE(runUntil([&] { return runner->state() == BS::shot && runner->agent()->speed == 0; }, 6));
    const eng::Vec3 stoppedAt = runner->transform().position();
    // The area spans z 4.5 to 7.5; he stops as soon as his body is in it.
    EXPECT_GT(stoppedAt.z, 3.5f);
    EXPECT_LT(stoppedAt.z, 7.5f);
    // Four more seconds show that he stays where he stopped and does not take up his path again.
    seconds(4);
    EXPECT_LT(glm::length(runner->transform().position() - stoppedAt), 0.3f);
    EXPECT_GE(int(runner->getComponent<test::ShotSpy>()->shots.size()), 1);
}

TEST_F(Explosives, AnUnarmedSafeAreaAndACalmWalkerLeaveEachOtherAlone) {
    eng::GameObject* area = prop("saveArea", {0, 0, 6});
    eng::GameObject* attack = path("attack", {{"a", 0, 12}, {"end", 0, 20}});
    BanditBase* runner = bandit("bandit_rifle", {0, 0, 0}, [&](BanditBase& b) {
        b.banditAttemptType = BanditBase::attemptType::run;
        b.speedAttempy = 3;
        b.wayPointsAttempt = attack;
    });
    startLevel();
    alarm();
    // At speed 3 he can cover up to 18 units in this time, so z = 10, well beyond the area, is
    // within reach even with a slow start.
    seconds(6);
    EXPECT_GT(runner->transform().position().z, 10) << "ran on through the unarmed area";

    eng::GameObject* relax = path("relax", {{"p0", 3, 0}, {"p1", 3, 12}});
    BanditBase* calm = bandit("bandit_rifle", {3, 0, 0}, [&](BanditBase& b) {
        b.banditRelaxType = BanditBase::relaxType::walk;
        b.speedRelax = 2;
        b.wayPointsRelax = relax;
    });
    // The same area is moved onto the calm bandit's path and armed, so now only his being calm
    // keeps him from stopping.
    area->transform().setPosition({3, 0, 6});
    area->getComponent<SaveArea>()->start = true;
    seconds(0.5f);
    // The alarm has already been raised in this level, so he is set back to calm by hand.
    calm->setIsAttempt(false);
    // At speed 2 this is enough to walk through the whole area, from 4.5 to 7.5.
    seconds(5);
    EXPECT_NE(calm->state(), BS::shot) << "only alarmed bandits stop in a safe area";
}

TEST_F(Explosives, ABottleBurstsOnceAndHurtsNobody) {
    eng::GameObject* table = prop("bottles_table", {0, 0, 0});
    BanditBase* drinker = standing({0.8f, 0, 0});
    startLevel();
    frames(5);
    eng::GameObject* bottle = table->findChild("bottle_2");
    ASSERT_NE(bottle, nullptr);
    eng::Ref<eng::GameObject> bottleRef = bottle;
    // Breaks the bottle the way a bullet does, through the shared reactions, and not by calling
    // the prop itself.
    EXPECT_TRUE(HitReactions::bottle(*bottle));
    EXPECT_TRUE(bottle->getComponent<BottleTrap>()->_start);
    EXPECT_FALSE(bottle->getComponent<eng::BoxCollider>()->enabled()) << "later shots pass where it stood";
    // Looked up under the table and not under the bottle: the effect has changed parent, so it
    // survives when the bottle is destroyed.
    eng::GameObject* burst = table->findChild("effect");
    ASSERT_NE(burst, nullptr) << "the splinters moved out to the table";
    EXPECT_TRUE(burst->getComponent<eng::ParticleSystem>()->isPlaying());
    frames(1);
    EXPECT_FALSE(bottle->findChild("visualObject"));
    EXPECT_FALSE(drinker->IsDead());
    EXPECT_TRUE(table->findChild("bottle_1")->getComponent<eng::BoxCollider>()->enabled()) << "its neighbours stand";
    seconds(3.1f);
    EXPECT_TRUE(gone(bottleRef));
}

TEST_F(Explosives, AShippedWindowPaneShattersOnceAndOpens) {
    eng::GameObject* pane = prop("Glass_window", {0, 2, 0});
    auto* glass = pane->getComponent<BrokenGlass>();
    eng::GameObject* hitPart = pane->findChild("Glass");
    ASSERT_NE(hitPart, nullptr);
    // The hit goes to the child with the collider, while BrokenGlass sits on the prefab's root;
    // the reaction has to get from one to the other.
    EXPECT_TRUE(HitReactions::hitGlass(*hitPart));
    EXPECT_FALSE(hitPart->getComponent<eng::Collider>()->enabled());
    EXPECT_FALSE(glass->glass->activeSelf());
    EXPECT_TRUE(glass->brokenGlass->activeSelf());
    // Switched off by hand, so that a second shattering would give itself away by switching it on
    // again.
    glass->brokenGlass->setActive(false);
    glass->HitGlass();
    EXPECT_FALSE(glass->brokenGlass->activeSelf()) << "a second hit does nothing";
}

TEST_F(Explosives, ASmokerThrowsHisCigaretteAtTheAlarmWhereItLandsAndBurnsOut) {
    BanditBase* smoker = bandit("bandit_pistol", {0, 0, 0}, [](BanditBase& b) { b.idleType = BanditBase::idleTypeEnum::smoke; });
    BanditBase* talker = bandit("bandit_pistol", {4, 0, 0}, [](BanditBase& b) { b.idleType = BanditBase::idleTypeEnum::talk; });
    // The local variable hides the fixture's method of the same name, so the call needs this->.
    CivilBase* civil = this->civil("civil_man_smoke", {-4, 0, 0});
    startLevel();
    eng::GameObject* cig = smoker->gameObject().findChild("SigaChecher/siga");
    ASSERT_NE(cig, nullptr);
    EXPECT_TRUE(cig->activeInHierarchy());
    EXPECT_FALSE(talker->gameObject().findChild("SigaChecher/siga")->activeSelf()) << "only smokers hold one";
    eng::GameObject* civilCig = civil->gameObject().findChild("SigaChecher/siga");
    EXPECT_TRUE(civilCig->activeInHierarchy());

    // Held as Refs because both cigarettes are destroyed before the test ends.
    eng::Ref<eng::GameObject> thrown = cig, civilThrown = civilCig;
    const float heldAt = cig->transform().position().y;
    alarm();
    frames(1);
    // Under the enemy object it no longer follows the smoker's hand and can fall on its own.
    EXPECT_EQ(cig->transform().parent(), &enemy->transform()) << "let go of";
    seconds(2);
    ASSERT_TRUE(thrown);
    EXPECT_LT(cig->transform().position().y, 0.2f) << "on the ground (held at " << heldAt << ")";
    EXPECT_GT(cig->transform().position().y, -0.1f);
    // 2 s have passed already, so this ends 0.1 s after the burn-out time.
    seconds(ActorTools::kCigaretteBurnOut - 1.9f);
    EXPECT_FALSE(thrown) << "it burns out where it landed";
    EXPECT_FALSE(civilThrown);
}

TEST_F(Explosives, ACarKnocksAPushedPropOverOnce) {
    eng::Rigidbody* box = crate({0, 0.3f, 0});
    auto* pushed = box->gameObject().addComponent<PushedMy>();
    frames(5);
    pushed->push();
    frames(1);
    const eng::Vec3 v = box->velocity();
    EXPECT_LT(v.z, -0.5f) << "away from the point _forceVector ahead";
    pushed->push();
    frames(1);
    // A second push would add speed. Without one the crate can only keep or lose what it had, and
    // the tolerance covers rounding.
    EXPECT_LE(glm::length(box->velocity()), glm::length(v) + 0.01f) << "pushed once only";
}

TEST_F(Explosives, RiderCollidersStayTriggersUntilTheBanditDies) {
    BanditBase* rider = bandit("bandit_rifle", {0, 0, 0}, [](BanditBase& b) {
        b.gameObject().addComponent<BoxColliderController>();
    });
    startLevel();
    // true takes in colliders on inactive objects as well. The same list is used after the death,
    // so the very colliders that were triggers are checked again.
    auto colliders = rider->getComponentsInChildren<eng::Collider>(true);
    ASSERT_FALSE(colliders.empty());
    for (eng::Collider* c : colliders) EXPECT_TRUE(c->isTrigger) << c->gameObject().name();
    // Kills the rider by an explosion. From then on his colliders must be solid, and the
    // controller, its work done, switches itself off.
    rider->addDamageExplosuv(false);
    for (eng::Collider* c : colliders) EXPECT_FALSE(c->isTrigger) << c->gameObject().name();
    EXPECT_FALSE(rider->getComponent<BoxColliderController>()->enabled());
}

}  // namespace
