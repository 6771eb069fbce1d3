// The cars of the first contract's levels: parked cars that can be shot to
// pieces stand on the streets and traffic drives through; and the cars'
// preview scene, whose parked car goes up and takes the bandit beside it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/actors/BanditBase.h"
#include "game/vehicles/CarCityBezier.h"
#include "game/vehicles/CarForCity.h"
#include "game/vehicles/CarIdle.h"
#include "support/EngineTest.h"

namespace {

// Loads each level, notes where every driving car starts, lets eight seconds run and checks that
// each has moved away while no parked car has exploded. A second fixture loads a preview scene and
// steps the world in two stages, so that a timed explosion is caught between them.
class LevelCars : public test::EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelCars, ParkedCarsStandAndTrafficDrives) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(GetParam()));
    frames(2);
    eng::GameObject* cars = eng::GameObject::find("Level_objects")->findChild("Cars");
    ASSERT_NE(cars, nullptr);
    EXPECT_GE(cars->getComponentsInChildren<CarIdle>().size(), 3u);
    // Both kinds of driving car go into one map keyed by component pointer, so a level may mix
    // them in any proportion as long as there are two in all.
    std::map<eng::Component*, eng::Vec3> start;
    for (auto* c : cars->getComponentsInChildren<CarCityBezier>()) start[c] = c->transform().position();
    for (auto* c : cars->getComponentsInChildren<CarForCity>()) start[c] = c->transform().position();
    ASSERT_GE(start.size(), 2u);
    seconds(8);
    // The distance is a straight line from the start, not the length driven: a car that looped
    // back to within 10 units would fail.
    for (auto& [car, at] : start)
        EXPECT_GT(glm::length(car->transform().position() - at), 10.0f) << car->gameObject().name() << " drives";
    for (auto* c : cars->getComponentsInChildren<CarIdle>()) EXPECT_FALSE(c->exploded());
}

INSTANTIATE_TEST_SUITE_P(FirstContract, LevelCars, ::testing::Values("level_1", "level_2", "level_3"));

class CarsPreview : public test::EngineTest {};

TEST_F(CarsPreview, TheParkedCarGoesUpAndTakesTheBanditBesideIt) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("cars_street"));
    auto& world = eng::World::get();
    eng::GameObject* first = eng::GameObject::find("ParkedCar_1");
    eng::GameObject* bandit = eng::GameObject::find("Bandit_by_the_car");
    ASSERT_TRUE(first && bandit);
    // The explosion has to fall between 1.5 and 2.5 seconds of world time: the first check finds
    // the car whole, the second finds it gone.
    world.stepSeconds(1.5f);
    EXPECT_FALSE(first->getComponent<CarIdle>()->exploded());
    world.stepSeconds(1.0f);
    EXPECT_TRUE(first->getComponent<CarIdle>()->exploded());
    EXPECT_TRUE(bandit->getComponent<BanditBase>()->IsDead());
    EXPECT_FALSE(eng::GameObject::find("ParkedCar_2")->getComponent<CarIdle>()->exploded()) << "out of reach";
}

}  // namespace
