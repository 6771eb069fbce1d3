// Hero bullets in real physics: what they pass, where they stop, the
// explosive splash and the perk effects.
#include <vector>

#include "RifleLevel.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/player/HeroBulet.h"
#include "game/player/HeroController.h"
#include "game/props/BrokenGlass.h"

using Perk = CameraControll::PerkType;

namespace {

// A bandit that only records the hits it is given.
class RecordingBandit : public BanditBase {
public:
    // Keeps just the two arguments that tell a splash hit from the bullet's own. The vector holds
    // them in order of arrival, which the splash tests rely on.
    struct Hit {
        int damage;
        bool isExplosivBullet;
    };
    std::vector<Hit> hits;
    // Does not call the base, so a hit leaves nothing behind but its record and one bandit can
    // take any number of them.
    void addDamage(const eng::RaycastHit&, const eng::Vec3&, int damage, bool, bool, bool isExplosivBullet,
                   bool) override {
        hits.push_back({damage, isExplosivBullet});
    }
    // The lifecycle methods are emptied because this bandit is a bare object with one box; the
    // base's own set-up and behaviour must not run on it.
    void setUp() override {}
    void awake() override {}
    void start() override {}
    void update() override {}
};

// Targets stand along +z at height 10 and the bullet is sent down that line. What feeds the level,
// such as useWeapon() and store(), has to be called before build(); cam(), hero() and the targets
// are used after it.
class Bullets : public test::RifleLevel {
protected:
    // A box collider at z on the firing line (x = 0, y = 10 like the rig).
    eng::GameObject* box(const std::string& name, float z, const std::string& tag = "Untagged",
                         eng::Transform* parent = nullptr, float x = 0) {
        eng::GameObject* go = eng::createObject(name, parent);
        go->setTag(tag);
        go->transform().setPosition({x, 10, z});
        go->addComponent<eng::BoxCollider>()->size = eng::Vec3(0.6f, 1.8f, 0.4f);
        return go;
    }
    // The component sits on the root and the collider on a child tagged "Human", so a hit on the
    // body has to find its way up to the bandit. The root stays at the origin, so moving it later
    // by some x shifts the body by the same x.
    RecordingBandit* bandit(const std::string& name, float z) {
        eng::GameObject* root = eng::createObject(name);
        auto* b = root->addComponent<RecordingBandit>();
        eng::GameObject* body = box("spine1", z, "Human", &root->transform());
        auto* rb = body->addComponent<eng::Rigidbody>();
        // Kinematic, so neither gravity nor a push can move the target off the firing line.
        rb->isKinematic = true;
        return b;
    }
    eng::Rigidbody* crate(const std::string& name, eng::Vec3 at, float mass) {
        eng::GameObject* go = eng::createObject(name);
        go->transform().setPosition(at);
        go->addComponent<eng::BoxCollider>()->size = eng::Vec3(0.5f);
        auto* rb = go->addComponent<eng::Rigidbody>();
        rb->mass = mass;
        // Without gravity a crate hangs where it is put, and any velocity it shows comes from the
        // bullet or the splash.
        rb->useGravity = false;
        return rb;
    }
    // Sends a bullet along +z from the given z. The copy is made inactive so that it can be placed
    // before setVector() gives it its flight.
    HeroBulet* fire(float z = 0) {
        eng::GameObject* templ = eng::Resources::loadPrefab("VFX/hero_trail");
        EXPECT_NE(templ, nullptr);
        eng::GameObject* go = eng::instantiateInactive(*templ);
        go->transform().setPosition({0, 10, z});
        auto* b = go->getComponent<HeroBulet>();
        b->setVector({0, 0, 50});
        // The bullet object goes after one second, so the returned pointer may be read only within
        // that time. The tests that use it look after 40 frames.
        eng::destroy(go, 1.0f);
        return b;
    }
    // Matches part of the name, so instances with a suffix such as "(Clone)" count too. Inactive
    // objects do not.
    int objectsNamed(const std::string& part) {
        int n = 0;
        eng::World::get().forEachActive([&](eng::GameObject& g) {
            if (g.name().find(part) != std::string::npos) ++n;
        });
        return n;
    }
    int heroDamage() { return hero().getDamage(); }
};

}  // namespace

TEST_F(Bullets, PassesThroughPeopleAndHatsAndStopsAtTheWall) {
    build();
    RecordingBandit* front = bandit("bandit_1", 6);
    box("hat", 9);
    RecordingBandit* back = bandit("bandit_2", 12);
    box("wall", 20);
    HeroBulet* b = fire();
    frames(40);
    // ASSERT rather than EXPECT, because hits[0] is read below and would be out of range on an
    // empty list.
    ASSERT_EQ(front->hits.size(), 1u);
    ASSERT_EQ(back->hits.size(), 1u);
    EXPECT_EQ(front->hits[0].damage, heroDamage());
    EXPECT_FALSE(b->flying());
    // The bullet has to rest short of the wall's centre at 20 but beyond 16, which is well past
    // the second bandit at 12. That shows neither the people nor the hat held it.
    EXPECT_LT(b->transform().position().z, 20.0f);
    EXPECT_GT(b->transform().position().z, 16.0f);
}

TEST_F(Bullets, SkippedObjectsNeitherStopTheBulletNorTakeEffects) {
    build();
    // All nine boxes share z = 8 and carry no special tag, so the names alone must let the bullet
    // through. A single one that blocked would leave the bandit at 14 unhurt.
    for (const char* name : {"collider", "killBox_1", "saveArea", "Escape_Zone", "TommyGun", "Revolver", "siga",
                             "rifle_model", "rule"})
        box(name, 8);
    RecordingBandit* target = bandit("bandit", 14);
    HeroBulet* b = fire();
    frames(40);
    EXPECT_EQ(target->hits.size(), 1u);
    // Nothing stands behind the bandit, so the bullet may still be on its way; if it is not, it
    // must at least have got past him.
    EXPECT_TRUE(b->flying() || b->transform().position().z > 14.0f);
}

TEST_F(Bullets, StopsAtTheFirstWallAndSparesWhatIsBehind) {
    build();
    box("wall", 8);
    RecordingBandit* behind = bandit("bandit", 12);
    HeroBulet* b = fire();
    frames(40);
    EXPECT_FALSE(b->flying());
    EXPECT_TRUE(behind->hits.empty());
}

TEST_F(Bullets, ExplosiveSplashHurtsWithinTwoUnitsForATenthAndPushesProps) {
    build();
    cam().setPerkType(Perk::explosiv);
    RecordingBandit* target = bandit("bandit", 8);
    RecordingBandit* near = bandit("bandit_near", 8.3f);  // its body is 1.5 units to the side
    // Moving the root carries the body from x = 0 to x = 1.5, inside the two units of the splash
    // but off the bullet's path. The far bandit goes to 3.5, outside it.
    near->gameObject().transform().setPosition({1.5f, 0, 0});
    RecordingBandit* far = bandit("bandit_far", 8);
    far->gameObject().transform().setPosition({3.5f, 0, 0});
    // The two crates mirror each other across the firing line, so they are equally far from the
    // blast and only their masses can make their speeds differ.
    eng::Rigidbody* light = crate("props_light", {-1.2f, 10, 7.5f}, 1);
    eng::Rigidbody* heavy = crate("props_heavy", {1.2f, 10, 7.5f}, 2);
    eng::Rigidbody* away = crate("props_away", {0, 10, 3.0f}, 2);
    // Moved aside before a frame has run, so the bullet does not meet it; at 4 units from the line
    // it is also out of the splash.
    away->gameObject().transform().setPosition({-4, 10, 7.5f});
    box("wall", 20);
    fire();
    frames(12);

    const int splash = heroDamage() / 10;
    ASSERT_EQ(target->hits.size(), 2u) << "splash first, then the bullet";
    EXPECT_EQ(target->hits[0].damage, splash);
    EXPECT_TRUE(target->hits[0].isExplosivBullet);
    EXPECT_EQ(target->hits[1].damage, heroDamage());
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].damage, splash);
    EXPECT_TRUE(far->hits.empty());

    const float vLight = glm::length(light->velocity());
    const float vHeavy = glm::length(heavy->velocity());
    EXPECT_GT(vLight, 0.0f);
    EXPECT_GT(vHeavy, 0.0f);
    // Mass 1 takes a tenth of the force: 5 / 1 against 50 / 2.
    EXPECT_NEAR(vHeavy / vLight, 5.0f, 0.5f);
    EXPECT_FLOAT_EQ(glm::length(away->velocity()), 0.0f);
}

TEST_F(Bullets, SplashDamageIsAnIntegerTenth) {
    useWeapon({.damage = "95"});
    build();
    cam().setPerkType(Perk::explosiv);
    RecordingBandit* target = bandit("bandit", 8);
    fire();
    frames(12);
    ASSERT_FALSE(target->hits.empty());
    // 95 / 10 is 9 in integers, the half being dropped. The splash comes before the bullet's own
    // hit, so it is the first entry.
    EXPECT_EQ(target->hits[0].damage, 9);
}

TEST_F(Bullets, ElectroSparkShowsOnWallsButNotOnPeople) {
    struct Case {
        const char* name;
        bool person;
        int sparks;
    };
    for (Case c : {Case{"wall", false, 1}, Case{"person", true, 0}}) {
        SCOPED_TRACE(c.name);
        // The world is emptied between cases, or effects left from the last one would be counted
        // again. Pointers into the old level are dead after this, hence the new build().
        eng::World::get().reset();
        build();
        cam().setPerkType(Perk::electro);
        if (c.person) {
            bandit("bandit", 8);
            box("ground_far", 60);
        } else {
            box("wall", 8);
        }
        fire();
        frames(8);
        EXPECT_EQ(objectsNamed("Lightning_bull"), c.sparks);
    }
}

TEST_F(Bullets, MoneyEffectOnBanditHitsOnlyWithAMoneyMultiplier) {
    struct Case {
        const char* slots;
        int effects;
    };
    for (Case c : {Case{"close", 0}, Case{"prk_hdHunter", 1}}) {
        SCOPED_TRACE(c.slots);
        eng::World::get().reset();
        Save s;
        // repair() runs before the next line writes into entry 0 of HeroData.
        s.repair();
        (*s.HeroData)[0] = std::string("H_1,1,1,[open|close|close],[") + c.slots + "]";
        // The save has to be stored before build(), since the hero's perk slots are read from it.
        store(s);
        build();
        bandit("bandit", 8);
        fire();
        frames(8);
        EXPECT_EQ(objectsNamed("Money_effect"), c.effects);
    }
}

TEST_F(Bullets, PropsArePushedAwayFromTheGun) {
    build();
    eng::Rigidbody* prop = crate("props_box", {0, 10, 8}, 2);
    box("wall", 20);
    fire();
    frames(8);
    EXPECT_GT(prop->velocity().z, 0.0f);
}

namespace {
// A shop window: the component on the frame, the pane a child named "Glass".
BrokenGlass* shopWindow(const std::string& name, float z) {
    eng::GameObject* frame = eng::createObject(name);
    frame->transform().setPosition({0, 10, z});
    eng::GameObject* pane = eng::createObject("Glass", &frame->transform());
    pane->transform().setPosition({0, 10, z});
    pane->addComponent<eng::BoxCollider>()->size = eng::Vec3(2, 2, 0.05f);
    auto* g = frame->addComponent<BrokenGlass>();
    g->glass = pane;
    // With this flag the hit switches the pane off but does not destroy it, so a test can still
    // read its state and its collider.
    g->removeGlass = true;
    return g;
}
}  // namespace

TEST_F(Bullets, TheFirstPaneInLineShattersAndIsPassed) {
    build();
    BrokenGlass* pane = shopWindow("shop_window", 5);
    RecordingBandit* inside = bandit("bandit", 10);
    HeroBulet* b = fire();
    frames(40);
    EXPECT_TRUE(pane->isGlassHit);
    EXPECT_FALSE(pane->glass->activeSelf());
    EXPECT_FALSE(pane->glass->getComponent<eng::BoxCollider>()->enabled()) << "the hole lets later shots through";
    ASSERT_EQ(inside->hits.size(), 1u) << "the bullet went on through the first pane";
    (void)b;
}

TEST_F(Bullets, APaneShattersOnce) {
    build();
    BrokenGlass* pane = shopWindow("shop_window", 5);
    // The pane is kept so that its rotation can be read after the hits.
    pane->removeGlass = false;
    pane->glassEffectType = BrokenGlass::GlassEffectType::one;
    pane->HitGlass();
    pane->HitGlass();
    // A second turn would bring the yaw from 180 round to 0, so 180 proves that the second
    // HitGlass() did nothing.
    float yaw = pane->glass->transform().localEulerAngles().y;
    EXPECT_NEAR(yaw, 180, 1e-3) << "turned once by rotateAngle";
    frames(1);
    EXPECT_EQ(objectsNamed("glass_big"), 1);
    seconds(2.1f);
    EXPECT_EQ(objectsNamed("glass_big"), 0) << "the splinters go after 2 s";
}
