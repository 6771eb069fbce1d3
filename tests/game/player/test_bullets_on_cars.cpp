// The rifle's bullets on the shipped cars: a parked car counts the hit on
// its body and stops the bullet; a Bezier car brakes; a roaming car takes
// the hit through its motor and lets the bullet fly on.
#include "RifleLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/player/HeroBulet.h"
#include "game/vehicles/CarCityBezier.h"
#include "game/vehicles/CarIdle.h"
#include "game/vehicles/CarMeshSwisher.h"

namespace {

class BulletsOnCars : public test::RifleLevel {
protected:
    // A shipped car whose body the firing line (x = 0, y = 10) crosses at z.
    eng::GameObject* car(const std::string& prefab, float z) {
        eng::GameObject* templ = eng::Resources::loadPrefab("prefab/Cars/" + prefab);
        EXPECT_NE(templ, nullptr);
        eng::GameObject* go = eng::instantiateInactive(*templ);
        go->transform().setPosition({0, 9.1f, z});
        go->setActive(true);
        return go;
    }
    HeroBulet* fire() {
        eng::GameObject* templ = eng::Resources::loadPrefab("VFX/hero_trail");
        eng::GameObject* go = eng::instantiateInactive(*templ);
        go->transform().setPosition({0, 10, 0});
        auto* b = go->getComponent<HeroBulet>();
        b->setVector({0, 0, 50});
        eng::destroy(go, 1.0f);
        return b;
    }
};

TEST_F(BulletsOnCars, AParkedCarCountsTheHitAndStopsTheBullet) {
    build();
    auto* parked = car("Car_parked", 12)->getComponent<CarIdle>();
    HeroBulet* b = fire();
    frames(40);
    EXPECT_EQ(parked->shotsLeft(), 4);
    EXPECT_FALSE(b->flying());
    EXPECT_LT(b->transform().position().z, 12.0f);
}

TEST_F(BulletsOnCars, ABezierCarShotAtBrakes) {
    build();
    auto* traffic = car("Car_city_bezier", 12)->getComponent<CarCityBezier>();
    const size_t before = eng::AudioSystem::startedClips().size();
    fire();
    frames(40);
    EXPECT_TRUE(traffic->shotThisRun());
    EXPECT_GT(eng::AudioSystem::startedClips().size(), before);
}

TEST_F(BulletsOnCars, ARoamingCarTakesTheHitOnItsMotorAndTheBulletFliesOn) {
    build();
    auto* roaming = car("Car_crash", 12)->getComponent<CarMeshSwisher>();
    auto* behind = car("Car_parked", 24)->getComponent<CarIdle>();
    fire();
    frames(60);
    EXPECT_EQ(roaming->shotsLeft(), 4);
    EXPECT_EQ(behind->shotsLeft(), 4) << "car parts do not stop a bullet";
}

}  // namespace
