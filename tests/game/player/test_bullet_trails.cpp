// Enemy shot trails and the gun tracer.
#include <string>
#include <vector>

#include "engine/core/ContentLoader.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/player/BulletTrailEffect.h"
#include "game/player/BulletTrailEffectTommyGan.h"
#include "support/EngineTest.h"

namespace {

// Checks how enemy shot trails and the gun tracer fly, end and get reused, by stepping engine time
// and reading positions and flags. A trail comes either from instantiating the prefab or from the
// object pool, gets its goal through setVector, and then flies as frames or seconds advance.
// Trails made by the helper below are destroyed after they end, so tests hold them through an
// eng::Ref and test it before use. Pooled trails and puffs stay alive and are only deactivated, so
// their plain pointers can be read after the end. The pool tests run a second life on the same
// object and hold it to what a new one does.
class Trails : public test::EngineTest {
protected:
    // The position is set before the caller runs setVector, so the flight starts at the given
    // point. The returned pointer is raw and dangles once the trail's object is destroyed; a test
    // that steps past the end has to wrap it in an eng::Ref while the trail is still alive.
    BulletTrailEffect* trail(eng::Vec3 at) {
        eng::GameObject* go = eng::instantiate(*eng::Resources::loadPrefab("VFX/Bullet_trail"));
        go->transform().setPosition(at);
        return go->getComponent<BulletTrailEffect>();
    }
};

}  // namespace

TEST_F(Trails, AimedTrailAtAHitPointEndsWithinSevenUnitsNinetyFivePercentOfTheWay) {
    eng::GameObject* target = eng::createObject("forShot_col");
    target->transform().setPosition({0, 0, 30});
    BulletTrailEffect* t = trail({0, 0, 0});
    t->setVector(target);
    eng::Ref<BulletTrailEffect> ref = t;
    float lastZ = 0;
    // lastZ is taken before each step, so when the loop stops it holds the last position in flight
    // and not the one where the trail was pinned. The cap of 60 frames keeps a trail that never
    // ends from hanging the test.
    for (int i = 0; i < 60 && ref && !ref->onHitWall(); ++i) {
        lastZ = ref->transform().position().z;
        frames(1);
    }
    ASSERT_TRUE(ref);
    ASSERT_TRUE(ref->onHitWall());
    // Seven units before the target at 30 is z = 23; the 2 units below that leave room for the
    // length of one frame's flight.
    EXPECT_GT(lastZ, 23.0f - 2.0f) << "ended only once near the target";
    const float z = ref->transform().position().z;
    // The end point covers 95 percent of what was left: from a lastZ of 24 it would be 24 + 6 *
    // 0.95 = 29.7.
    EXPECT_NEAR(z, lastZ + (30.0f - lastZ) * 0.95f, 1.0f);
    EXPECT_FALSE(ref->isStart);
    seconds(0.3f);
    EXPECT_FALSE(ref) << "gone 0.2 s after it ended";
}

TEST_F(Trails, MissedShotEndsAtTheFirstWallCollider) {
    eng::GameObject* wall = eng::createObject("wallCollider_1");
    wall->transform().setPosition({0, 0, 6});
    wall->addComponent<eng::BoxCollider>()->size = eng::Vec3(20, 20, 0.5f);
    BulletTrailEffect* t = trail({0, 0, 0});
    eng::Ref<BulletTrailEffect> ref = t;
    // The goal lies 34 units behind the wall, so an end short of z = 6 must come from the collider
    // and not from nearing the goal.
    t->setVector(eng::Vec3(0, 0, 40));
    frames(3);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->onHitWall());
    EXPECT_LT(ref->transform().position().z, 6.0f);
    const eng::Vec3 pinned = ref->transform().position();
    frames(3);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->transform().position(), pinned) << "pinned where it ended";
}

TEST_F(Trails, TrailIsGoneAfterOneSecondWhenItMeetsNothing) {
    BulletTrailEffect* t = trail({0, 0, 0});
    eng::Ref<BulletTrailEffect> ref = t;
    // Nothing stands in the way and the goal is far off, so only the lifetime can end this trail.
    // The checks at 0.9 s and 1.1 s close in on the one second from both sides.
    t->setVector(eng::Vec3(0, 0, 500));
    seconds(0.9f);
    EXPECT_TRUE(ref);
    seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Trails, GunTracerFliesAHundredAndTwentyStepsThenHides) {
    eng::GameObject* go = eng::instantiate(*eng::Resources::loadPrefab("VFX/Bullet_trail_tommyGan"));
    auto* tracer = go->getComponent<BulletTrailEffectTommyGan>();
    ASSERT_NE(tracer, nullptr);
    tracer->setVector({0, 0, 1});
    EXPECT_TRUE(go->activeSelf());
    // 120 steps at 50 a second take 2.4 s, so this check falls just before the end and the one 0.2
    // s later just after it.
    seconds(2.3f);
    EXPECT_TRUE(tracer->flying());
    EXPECT_GT(go->transform().position().z, 200.0f);
    seconds(0.2f);
    EXPECT_FALSE(tracer->flying());
    // The tracer is hidden, not destroyed, which is why the same pointers can be used to fire it
    // again.
    EXPECT_FALSE(go->activeSelf());
    // Fired again, it starts over.
    tracer->setVector({0, 0, 1});
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(tracer->flying());
}

// Bandits' trails come from a pool: one taken again after it ended against a
// wall starts clean, flies the path a new one flies, and draws no streak from
// where it was.
TEST_F(Trails, APooledTrailTakenAgainAfterAWallHitFliesAsANewOne) {
    eng::GameObject* prefab = eng::Resources::loadPrefab("VFX/Bullet_trail");
    ASSERT_NE(prefab, nullptr);
    eng::GameObject* shooters = eng::createObject("Shooters");
    const eng::Quat facing(1, 0, 0, 0);
    eng::GameObject* first = eng::ObjectPool::take(*prefab, {0, 0, 0}, facing, &shooters->transform());
    ASSERT_NE(first, nullptr);
    eng::GameObject* wall = eng::createObject("forShot_col");
    wall->transform().setPosition({0, 0, 10});
    first->getComponent<BulletTrailEffect>()->setVector(wall);
    frames(30);
    ASSERT_TRUE(first->getComponent<BulletTrailEffect>()->onHitWall());
    seconds(0.3f);
    // Alive but inactive is how a trail waits in the pool; a destroyed one could not be handed out
    // by the next take.
    ASSERT_TRUE(first->alive());
    ASSERT_FALSE(first->activeSelf()) << "put away 0.2 s after the hit";

    // Taken again beside a new copy fired in the same frame from elsewhere.
    const eng::Vec3 newStart(40, 0, 0), freshStart(40, 50, 0);
    eng::GameObject* farForFresh = eng::createObject("forShot");
    farForFresh->transform().setPosition(freshStart + eng::Vec3(0, 0, 300));
    eng::GameObject* far = eng::createObject("forShot");
    far->transform().setPosition(newStart + eng::Vec3(0, 0, 300));
    eng::GameObject* fresh = eng::instantiate(*prefab, freshStart, facing, &shooters->transform());
    fresh->getComponent<BulletTrailEffect>()->setVector(farForFresh);
    eng::GameObject* again = eng::ObjectPool::take(*prefab, newStart, facing, &shooters->transform());
    ASSERT_EQ(again, first) << "the pool hands the put-away trail out again";
    auto* effect = again->getComponent<BulletTrailEffect>();
    // These checks have to come before setVector: they show that taking the trail from the pool
    // clears its old state, without help from the new shot.
    EXPECT_FALSE(effect->isStart);
    EXPECT_FALSE(effect->onHitWall());
    EXPECT_EQ(again->getComponent<eng::TrailRenderer>()->positionCount(), 0) << "no streak from the wall it hit";
    effect->setVector(far);
    std::vector<eng::Vec3> flown, expected;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        flown.push_back(again->transform().position() - newStart);
        expected.push_back(fresh->transform().position() - freshStart);
    }
    for (size_t i = 0; i < flown.size(); ++i)
        EXPECT_NEAR(glm::distance(flown[i], expected[i]), 0.0f, 1e-3f)
            << "frame " << i << ": " << flown[i].z << " / " << expected[i].z;
    // Two trails that both stood still would also pass the comparison above, so this makes sure
    // there was a flight to compare.
    EXPECT_GT(flown.back().z, 5.0f) << "it flies, not pinned where the last one ended";
    seconds(1.0f);
    EXPECT_FALSE(again->activeSelf()) << "put away a second after it was fired";
}

// The puff at a wall hit comes from a pool: the second hit's puff is the
// first one's object again, at the new hit, last among its siblings, with a
// whole new burst and nothing left from its first life, as the first was.
TEST_F(Trails, AWallHitsPuffIsTakenAgainForTheNextHitAndBurstsAsANewOne) {
    eng::GameObject* prefab = eng::Resources::loadPrefab("VFX/Bullet_trail");
    eng::GameObject* puffPrefab = eng::Resources::loadPrefab("VFX/Enem_bull_exp/B_enemy");
    ASSERT_NE(prefab, nullptr);
    ASSERT_NE(puffPrefab, nullptr);
    // The expected burst size and lifetime are read from the prefab itself, so the test keeps up
    // when the effect is retuned.
    const eng::ParticleSystem* model = puffPrefab->getComponentInChildren<eng::ParticleSystem>(true);
    ASSERT_NE(model, nullptr);
    eng::GameObject* shooters = eng::createObject("Shooters");
    const eng::Quat facing(1, 0, 0, 0);
    // Collects the puffs by name, because the trails hang under the same parent. Inactive children
    // are not filtered out, so a puff that was put away still counts and a second object would
    // show up. The walk ends when child(i) returns null.
    auto puffs = [&] {
        std::vector<eng::GameObject*> out;
        for (size_t i = 0; eng::Transform* c = shooters->transform().child(i); ++i)
            if (c->gameObject().name() == "B_enemy(Clone)") out.push_back(&c->gameObject());
        return out;
    };
    struct Hit {
        eng::Vec3 from;
        float wallZ;
    };
    // The lanes are 40 units apart and each wall is only 4 wide, so the second shot cannot meet
    // the first wall. The different wall distances make a puff left at the old hit visible.
    const std::vector<Hit> hits = {{{0, 0, 0}, 6.0f}, {{40, 0, 0}, 9.0f}};
    eng::GameObject* firstPuff = nullptr;
    for (size_t h = 0; h < hits.size(); ++h) {
        SCOPED_TRACE(h == 0 ? "a new puff" : "the puff taken again");
        eng::GameObject* wall = eng::createObject("wallCollider_" + std::to_string(h));
        wall->transform().setPosition({hits[h].from.x, 0, hits[h].wallZ});
        wall->addComponent<eng::BoxCollider>()->size = eng::Vec3(4, 4, 0.5f);
        eng::GameObject* t = eng::ObjectPool::take(*prefab, hits[h].from, facing, &shooters->transform());
        ASSERT_NE(t, nullptr);
        t->getComponent<BulletTrailEffect>()->setVector(hits[h].from + eng::Vec3(0, 0, 40));
        // Stops in the very frame of the hit, so the particles are examined while they are still
        // young and close to their origin.
        for (int i = 0; i < 30 && !t->getComponent<BulletTrailEffect>()->onHitWall(); ++i) frames(1);
        ASSERT_TRUE(t->getComponent<BulletTrailEffect>()->onHitWall());
        std::vector<eng::GameObject*> now = puffs();
        ASSERT_EQ(now.size(), 1u) << "one puff object for both hits";
        eng::GameObject* puff = now[0];
        // Remembered in the first round, so the comparison below says something only in the
        // second, where a different object would mean the pool was not used.
        if (h == 0) firstPuff = puff;
        EXPECT_EQ(puff, firstPuff);
        EXPECT_TRUE(puff->activeInHierarchy());
        EXPECT_EQ(shooters->transform().child(shooters->transform().childCount() - 1), &puff->transform())
            << "last among its siblings, as a new copy comes";
        const auto* particles = puff->getComponentInChildren<eng::ParticleSystem>(true);
        ASSERT_NE(particles, nullptr);
        EXPECT_TRUE(particles->isPlaying());
        // The count must be exact: a particle surviving from the first life would push it above
        // one burst.
        ASSERT_EQ(particles->particleCount(), model->burstCount) << "one whole burst, nothing from before";
        const eng::Vec3 at = puff->transform().position();
        EXPECT_NEAR(at.x, hits[h].from.x, 0.3f);
        EXPECT_NEAR(at.z, hits[h].wallZ, 0.5f) << "at the wall it hit";
        for (const eng::Particle& p : particles->particles()) {
            EXPECT_GT(p.remainingLifetime, model->startLifetime - 0.1f) << "a young particle of this burst";
            EXPECT_LT(glm::distance(p.position, at), 0.5f) << "born at this hit";
        }
        // Besides passing the one second, this wait lets the puff go back to the pool before the
        // next round, which expects to get the same object.
        seconds(1.2f);
        EXPECT_FALSE(puff->activeSelf()) << "put away a second after the hit";
        EXPECT_TRUE(puff->alive());
    }
}
