// Enemy shot trails and the gun tracer.
#include <vector>

#include "engine/core/ContentLoader.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TrailRenderer.h"
#include "game/player/BulletTrailEffect.h"
#include "game/player/BulletTrailEffectTommyGan.h"
#include "support/EngineTest.h"

namespace {

class Trails : public test::EngineTest {
protected:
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
    for (int i = 0; i < 60 && ref && !ref->onHitWall(); ++i) {
        lastZ = ref->transform().position().z;
        frames(1);
    }
    ASSERT_TRUE(ref);
    ASSERT_TRUE(ref->onHitWall());
    EXPECT_GT(lastZ, 23.0f - 2.0f) << "ended only once near the target";
    const float z = ref->transform().position().z;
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
    seconds(2.3f);
    EXPECT_TRUE(tracer->flying());
    EXPECT_GT(go->transform().position().z, 200.0f);
    seconds(0.2f);
    EXPECT_FALSE(tracer->flying());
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
    EXPECT_GT(flown.back().z, 5.0f) << "it flies, not pinned where the last one ended";
    seconds(1.0f);
    EXPECT_FALSE(again->activeSelf()) << "put away a second after it was fired";
}
