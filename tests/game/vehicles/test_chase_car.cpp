// The shipped chase car of the drive levels with its two riders, beside the
// hero's car: the passenger shoots only with a clear line, the driver takes
// over when the passenger dies, a dead driver skids the car out and the
// passenger dies a second later; front wheels and the motor take hits.
#include "CarScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/core/WindowsCrash.h"
#include "game/vehicles/BanditCar.h"
#include "game/vehicles/CarForCity_v2.h"
#include "game/vehicles/CarMeshSwisher.h"

namespace {

// A running drive level with both cars in place. The riders' pointers are taken from the car
// itself, so tests can hit or question each one directly.
class ChaseCar : public test::CarScene {
protected:
    void SetUp() override {
        CarScene::SetUp();
        // The hero's car carries the level controller: a drive level.
        heroCar = car("Car_hero", {0, 0, -20});
        eng::GameObject* go = eng::createObject("GameControll", &heroCar->transform());
        // The controller stays off until the drive flag is set and the chase car with its riders
        // is in the scene; it then wakes to a complete level.
        go->setActive(false);
        gc = go->addComponent<GameControll>();
        gc->isTommyGanLevel = true;
        // Ahead of the hero, driving away from him; its riders face back.
        chase = car("Car_race", {0, 0, 0}, 0, [&](eng::GameObject& g) {
            g.transform().setParent(&enemy->transform(), true);
            driver = rider(g, "driver")->getComponent<BanditBase>();
            passenger = rider(g, "passanger")->getComponent<BanditBase>();
        });
        go->setActive(true);
        // Comes after the controller is switched on, because hero() can only register with a
        // controller that already exists.
        heroObject = hero({0, 1.5f, -20});
        frames(1);
    }
    // Five hits kill a rider in a drive level, whatever the damage.
    void kill(BanditBase* b) {
        eng::RaycastHit hit;
        eng::Transform* chest = b->transform().find("root/hips/spine1/spine2/chest");
        hit.transform = chest;
        hit.point = chest->position();
        // The hits are 0.15 s apart, and the same pause follows the last one. Tests that measure
        // time after a death have to add it.
        for (int i = 0; i < 5; ++i) {
            b->addDamage(hit, chest->position() + eng::Vec3(0, 0, -20), 10);
            seconds(0.15f);
        }
    }
    // A collider between the passenger's gun and the hero, named as the hero's sight.
    void sight(const std::string& name) {
        eng::GameObject* s = eng::createObject(name);
        // z = -14 lies between the chase car at 0 and the hero at -20. The box is 8 wide and 6
        // high, so the line of fire has to pass through it.
        s->transform().setPosition({0, 1.5f, -14});
        s->addComponent<eng::BoxCollider>()->size = eng::Vec3(8, 6, 0.2f);
    }
    eng::GameObject* heroCar = nullptr;
    eng::GameObject* chase = nullptr;
    eng::GameObject* heroObject = nullptr;
    BanditBase* driver = nullptr;
    BanditBase* passenger = nullptr;
};

TEST_F(ChaseCar, TheLevelIsADriveLevelWithTheHeroInItsCar) {
    EXPECT_EQ(gc->levelType(), "drive");
    EXPECT_TRUE(heroCar->getComponent<CarForCity_v2>()->isHeroCar());
    EXPECT_FALSE(chase->getComponent<CarForCity_v2>()->isHeroCar());
    EXPECT_TRUE(chase->getComponent<CarMeshSwisher>()->isRace());
}

// One object placed in the line of fire and whether the passenger may shoot past it. The object's
// name alone decides, as size and place are the same in each case.
struct LineCase {
    const char* what;
    const char* inTheWay;
    bool shoots;
};

class ChaseLines : public ChaseCar, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ChaseLines, ThePassengerShootsOnlyWithAClearLine) {
    sight(GetParam().inTheWay);
    auto* seated = passenger->getComponent<BanditCar>();
    seconds(6);
    EXPECT_EQ(seated->shotsFired() > 0, GetParam().shoots) << GetParam().what;
}

// The object names double as test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sights, ChaseLines,
                         ::testing::Values(LineCase{"the hero's sight", "checkRayEnemy", true},
                                           LineCase{"a rule of the car", "rule_1", true},
                                           LineCase{"a wall", "wall", false}),
                         [](const auto& info) { return std::string(info.param.inTheWay); });

TEST_F(ChaseCar, AGunInTheNoShootZoneHoldsFire) {
    // The same object lets the passenger shoot in the cases above, so the silence here comes from
    // stopShoot alone.
    sight("checkRayEnemy");
    auto* seated = passenger->getComponent<BanditCar>();
    seated->stopShoot();
    seconds(6);
    EXPECT_EQ(seated->shotsFired(), 0);
    seated->starShoot();
    seconds(5);
    EXPECT_GT(seated->shotsFired(), 0);
}

TEST_F(ChaseCar, WhenThePassengerDiesTheDriverTakesOverShooting) {
    // No sight object exists yet: taking over, the new animation and the broken window must not
    // depend on a clear line. Only the shots at the end need one.
    kill(passenger);
    ASSERT_TRUE(passenger->IsDead());
    auto* an = driver->getComponent<eng::Animator>();
    EXPECT_NE(an->currentClipName().find("car_shoot_R"), std::string::npos) << an->currentClipName();
    EXPECT_TRUE(chase->findChild("window_FC")->getComponent<WindowsCrash>()->isCrashed()) << "he shoots through the glass";
    EXPECT_FALSE(driver->IsDead());
    sight("checkRayEnemy");
    seconds(5);
    EXPECT_GT(driver->getComponent<BanditCar>()->shotsFired(), 0);
}

TEST_F(ChaseCar, ADeadDriverSkidsTheCarOutAndThePassengerDiesASecondLater) {
    auto* v2 = chase->getComponent<CarForCity_v2>();
    kill(driver);
    ASSERT_TRUE(driver->IsDead());
    EXPECT_TRUE(v2->isDriverDead());
    EXPECT_FALSE(passenger->IsDead());
    // With the 0.15 s pause at the end of kill, the checks fall about 0.15, 0.75 and 1.35 s after
    // the driver's death, on both sides of the one second.
    seconds(0.6f);
    EXPECT_FALSE(passenger->IsDead());
    seconds(0.6f);
    EXPECT_TRUE(passenger->IsDead());
}

TEST_F(ChaseCar, FiveHitsOnAFrontWheelBlowItOffAndOtherPartsAreIgnored) {
    auto* mesh = chase->getComponent<CarMeshSwisher>();
    auto* v2 = chase->getComponent<CarForCity_v2>();
    // Fetched while the wheel still hangs on the car; once it has come off, a search below the car
    // would no longer reach it.
    eng::GameObject* wheel = chase->findChild("wheel_FL");
    for (int i = 0; i < 3; ++i) {
        mesh->shotToCar("forShotRB");
        frames(1);
    }
    EXPECT_EQ(mesh->shotsLeft(), 5) << "a chase car only counts its motor";
    // Four hits are one short of the limit, so the car must still be whole; the fifth one breaks
    // it.
    for (int i = 0; i < 4; ++i) {
        mesh->shotToCar("leftWheel");
        frames(1);
    }
    EXPECT_FALSE(mesh->isCrashed());
    mesh->shotToCar("leftWheel");
    EXPECT_TRUE(mesh->isCrashed());
    // The driver has not been hit. The car reports him dead because a lost wheel leads into the
    // same skid, and the explosion that kills both riders follows within 0.6 s.
    EXPECT_TRUE(v2->isDriverDead()) << "it skids";
    EXPECT_NE(wheel->transform().parent(), &chase->transform()) << "the wheel is off";
    seconds(0.6f);
    EXPECT_TRUE(v2->isBoom());
    EXPECT_TRUE(driver->IsDead());
    EXPECT_TRUE(passenger->IsDead());
}

TEST_F(ChaseCar, FiveHitsOnTheMotorExplodeIt) {
    auto* mesh = chase->getComponent<CarMeshSwisher>();
    for (int i = 0; i < 5; ++i) {
        mesh->shotToCar("motor");
        frames(1);
    }
    // Unlike the lost wheel, the motor needs no waiting time: one frame after the fifth hit the
    // car has exploded and both riders are dead.
    EXPECT_TRUE(mesh->isCrashed());
    EXPECT_TRUE(chase->getComponent<CarForCity_v2>()->isBoom());
    EXPECT_TRUE(driver->IsDead());
    EXPECT_TRUE(passenger->IsDead());
}

}  // namespace
