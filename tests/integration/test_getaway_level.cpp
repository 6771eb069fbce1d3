// The sniper level with a getaway car (level_6): the car waits by the stalls
// with two riders aboard, races off along the row at the alarm, and its
// riders climb out at the end of the road to fight on; the riders can be
// seen and shot in their seats; and the bot wins the level alone.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/dev/BotSight.h"
#include "game/vehicles/BanditCar.h"
#include "game/vehicles/CarBanditHelper.h"
#include "game/vehicles/EnemyConteiner.h"
#include "support/EngineTest.h"

namespace {

class GetawayLevel : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_6"));
        frames(2);
        eng::GameObject* enemy = eng::GameObject::find("Level_objects")->findChild("enemy");
        ASSERT_TRUE(enemy);
        auto cars = enemy->getComponentsInChildren<CarBanditHelper>();
        ASSERT_EQ(cars.size(), 1u);
        car = cars[0];
        auto* seats = car->getComponent<EnemyConteiner>();
        driver = seats->driver()->getComponent<BanditBase>();
        passenger = seats->passenger()->getComponent<BanditBase>();
        gc = GameControll::gameControll.get();
    }
    bool runUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < int(limit * 60) && !done(); ++i) frames(1);
        return done();
    }
    CarBanditHelper* car = nullptr;
    BanditBase* driver = nullptr;
    BanditBase* passenger = nullptr;
    GameControll* gc = nullptr;
};

TEST_F(GetawayLevel, TheCarWaitsForTheAlarmDrivesOffAndItsRidersClimbOutToFight) {
    const eng::Vec3 parked = car->transform().position();
    seconds(4);
    EXPECT_EQ(car->transform().position(), parked);
    gc->AttamptEnemy();
    ASSERT_TRUE(runUntil([&] { return car->routeComplete(); }, 30)) << "dist " << car->dist();
    EXPECT_GT(glm::length(car->transform().position() - parked), 40.0f);
    ASSERT_TRUE(runUntil([&] {
        return driver->getComponent<BanditCar>()->gotOut() && passenger->getComponent<BanditCar>()->gotOut();
    }, 8)) << "the riders climb out";
    for (BanditBase* b : {driver, passenger}) {
        EXPECT_FALSE(b->IsDead());
        EXPECT_TRUE(b->enabled());
        EXPECT_TRUE(b->IsAttempt());
        EXPECT_EQ(b->transform().parent(), &eng::GameObject::find("Level_objects")->findChild("enemy")->transform());
    }
    frames(2);
    // On foot they can be shot like any bandit: their bodies are solid and in the world.
    for (BanditBase* b : {driver, passenger}) {
        const eng::Vec3 chest = bot::BotSight::aimPoint(*b);
        bool found = false;
        for (const eng::RaycastHit& h : eng::Physics::raycastAll(chest + eng::Vec3(0, 4, 0), eng::Vec3(0, -1, 0), 8))
            found |= h.gameObject()->getComponentInParent<BanditBase>() == b && !h.collider->isTrigger;
        EXPECT_TRUE(found) << b->gameObject().name();
    }
}

TEST_F(GetawayLevel, TheSeatedRidersAreInTheBotsSightFromTheFiringPosition) {
    ASSERT_TRUE(eng::Camera::main());
    eng::Transform* eye = &eng::Camera::main()->transform();
    for (BanditBase* b : {driver, passenger}) {
        const eng::Vec3 to = bot::BotSight::aimPoint(*b) - eye->position();
        bot::BotSight sight;
        EXPECT_EQ(sight.lineOfFire(eye->position(), glm::normalize(to), glm::length(to), nullptr), bot::LineOfFire::clear)
            << b->gameObject().name();
    }
}

}  // namespace
