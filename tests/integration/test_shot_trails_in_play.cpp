// Level 3 after the alarm: the bandits' shots fly their trails from the
// muzzles as before, but the trails are the same few objects taken again
// from their pool, shot after shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/player/BulletTrailEffect.h"
#include "support/EngineTest.h"

namespace {

class ShotTrailsInPlay : public test::EngineTest {};

TEST_F(ShotTrailsInPlay, AlarmedBanditsFireTheirTrailsFromAFewPooledObjects) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_3"));
    frames(2);
    ASSERT_TRUE(GameControll::gameControll);
    GameControll::gameControll->AttamptEnemy();
    // A shot is a trail that was not flying the frame before.
    std::set<const eng::TrailRenderer*> before;
    std::set<const eng::GameObject*> objects;
    int shots = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        frames(1);
        std::set<const eng::TrailRenderer*> now;
        for (const eng::TrailRenderer* t : eng::TrailRenderer::allTrails()) {
            auto* effect = t->getComponent<BulletTrailEffect>();
            if (!effect || t->gameObject().name() != "Bullet_trail(Clone)") continue;
            now.insert(t);
            if (before.count(t)) continue;
            ++shots;
            objects.insert(&t->gameObject());
            // Fired from a bandit's gun, not from where the object flew last time.
            float nearest = 1e9f;
            for (BanditBase* b : BanditBase::instances())
                nearest = std::min(nearest, glm::distance(b->transform().position(), t->transform().position()));
            EXPECT_LT(nearest, 20.0f) << "a new trail starts by a bandit";
            EXPECT_LE(t->positionCount(), 2) << "a trail taken again draws no streak from its last flight";
        }
        before.swap(now);
    }
    ASSERT_GE(shots, 6) << "the alarmed street shoots";
    EXPECT_LT(objects.size() * 2, size_t(shots)) << "trails are taken again, not made anew for each shot";
    EXPECT_EQ(eng::ObjectPool::size(), objects.size()) << "each trail object of the level came from the pool";
}

}  // namespace
