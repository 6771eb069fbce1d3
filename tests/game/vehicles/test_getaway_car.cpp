// The shipped getaway car with two bandits aboard: it waits for the alarm,
// drives its road, skids to a stop when its driver is shot and lets the
// passenger out to fight; shot to pieces it kills both riders once.
#include "CarScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/BezierPathComponent.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/vehicles/BanditCar.h"
#include "game/vehicles/CarBanditHelper.h"

namespace {

// Plays out one getaway ride per test. getaway() lays a road, puts the car on it and hands back
// the car with its driver and passenger; startLevel() follows, and only then come the alarm, the
// shots or the hits. After that a test steps frames or seconds and reads the result from the car,
// the riders and the controller gc, which comes from the base fixture along with the enemy root.
// shoot() acts on a rider, hits() on the bodywork.
class GetawayCar : public test::CarScene {
protected:
    struct Ride {
        CarBanditHelper* car = nullptr;
        BanditBase* driver = nullptr;
        BanditBase* passenger = nullptr;
    };
    // The road has three points along +z: the default length of 80 gives z offsets of 0, 40 and
    // 80. The setup callback fills r by reference, so car() has to run it before this method
    // returns.
    Ride getaway(const eng::Vec3& at, float roadLength = 80) {
        Ride r;
        eng::GameObject* way = road({at, at + eng::Vec3(0, 0, roadLength * 0.5f), at + eng::Vec3(0, 0, roadLength)}, false);
        eng::GameObject* go = car("Car_bandit", at, 0, [&](eng::GameObject& g) {
            // Among the enemies, so the controller counts its riders.
            g.transform().setParent(&enemy->transform(), true);
            g.getComponent<CarBanditHelper>()->_way = way->getComponent<eng::BezierPathComponent>();
            r.driver = rider(g, "driver")->getComponent<BanditBase>();
            r.passenger = rider(g, "passanger")->getComponent<BanditBase>();
        });
        r.car = go->getComponent<CarBanditHelper>();
        return r;
    }
    // A deadly rifle hit on a rider's chest.
    static void shoot(BanditBase* b) {
        eng::RaycastHit hit;
        // The rider's skeleton must have exactly this path, as the result is used straight away.
        eng::Transform* chest = b->transform().find("root/hips/spine1/spine2/chest");
        hit.transform = chest;
        hit.point = chest->position();
        // The second argument is a point 5 units above the chest and 20 behind it along z.
        b->addDamage(hit, chest->position() + eng::Vec3(0, 5, -20), 1000);
    }
    // The controller's alarm, raised at once.
    void alarm() {
        gc->AttamptEnemy();
        // Steps the game until the controller reports the alarm, for at most 5 seconds. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(runUntil([&] { return gc->IsAttempt(); }, 5));
    }
    void hits(CarBanditHelper* c, int n) {
        for (int i = 0; i < n; ++i) {
            c->shotToCar("forShotRB", false);
            // The car counts one hit a frame, so without this step n shots would count as one.
            frames(1);
        }
    }
};

TEST_F(GetawayCar, StaysStillUntilTheAlarmThenDrivesFasterAndFaster) {
    Ride r = getaway({0, 0, 0});
    startLevel();
    const eng::Vec3 parked = r.car->transform().position();
    seconds(3);
    EXPECT_EQ(r.car->transform().position(), parked);
    EXPECT_FALSE(r.car->alarmed());
    // Raised directly instead of through alarm(), so no frames pass and the waits below count from
    // this very moment. Standing at 1.5 s and moving at 2.5 s puts the start wait between the two.
    gc->OnAttemptEvent.raise();
    seconds(1.5f);
    EXPECT_EQ(r.car->dist(), 0) << "it waits out its start";
    seconds(1.0f);
    EXPECT_GT(r.car->dist(), 0);
    const float early = r.car->currentSpeed();
    // The car stood still at 1.5 s, so it has driven for a second at most, and that may add no
    // more than 0.3 to its base speed.
    EXPECT_LE(early, r.car->speed + 0.3f);
    EXPECT_GT(glm::length(r.car->transform().position() - parked), 0.5f);
}

TEST_F(GetawayCar, ShootingTheDriverSkidsItToAStopAndThePassengerClimbsOutToFight) {
    Ride r = getaway({0, 0, 0});
    startLevel();
    alarm();
    // Longer than the start wait, so the driver is shot at the wheel of a moving car.
    seconds(3.5f);
    ASSERT_TRUE(r.car->driving());
    eng::Transform* seatOfDriver = r.driver->transform().parent();
    shoot(r.driver);
    EXPECT_TRUE(r.driver->IsDead());
    EXPECT_TRUE(r.car->isDriverDead());
    EXPECT_EQ(started("brakes_"), 1);
    seconds(0.6f);
    const eng::Vec3 stopped = r.car->transform().position();
    // Moving less than 0.05 in half a second tells a standstill from a slow roll.
    seconds(0.5f);
    EXPECT_LT(glm::length(r.car->transform().position() - stopped), 0.05f) << "stopped";
    ASSERT_TRUE(runUntil([&] { return r.passenger->getComponent<BanditCar>()->gotOut(); }, 4));
    EXPECT_EQ(r.passenger->transform().parent(), &enemy->transform()) << "on foot among the enemies";
    EXPECT_TRUE(r.passenger->enabled());
    EXPECT_FALSE(r.passenger->IsDead());
    EXPECT_TRUE(r.passenger->IsAttempt()) << "and fights at once, the alarm being up";
    EXPECT_EQ(r.driver->transform().parent(), seatOfDriver) << "the dead driver stays seated";
}

TEST_F(GetawayCar, AtTheEndOfItsRoadItBrakesAndBothRidersGetOut) {
    // With 25 the road points lie at z 0, 12.5 and 25, short enough to reach the end within the
    // time limit.
    Ride r = getaway({0, 0, 0}, 25);
    startLevel();
    alarm();
    ASSERT_TRUE(runUntil([&] { return r.car->routeComplete(); }, 15));
    EXPECT_EQ(started("brakes_"), 1);
    ASSERT_TRUE(runUntil([&] {
        return r.driver->getComponent<BanditCar>()->gotOut() && r.passenger->getComponent<BanditCar>()->gotOut();
    }, 5));
    EXPECT_FALSE(r.driver->IsDead());
}

TEST_F(GetawayCar, FiveHitsOnTheBodyBlowItUpKillingBothRidersOnce) {
    Ride r = getaway({0, 0, 0});
    startLevel();
    // The kills are checked as a difference from this count, so an earlier total does not matter.
    const int before = gc->BanditKill();
    auto* smoke = r.car->gameObject().findChild("Car_race_smoke")->getComponent<eng::ParticleSystem>();
    hits(r.car, 1);
    EXPECT_FALSE(smoke->isPlaying());
    hits(r.car, 1);
    EXPECT_TRUE(smoke->isPlaying());
    hits(r.car, 2);
    EXPECT_FALSE(r.car->exploded());
    // Four hits have gone before, so this one takes shotsLeft from 1 to 0. The next comes in the
    // same frame and must change nothing.
    r.car->shotToCar("forShotRB", false);
    r.car->shotToCar("forShotRB", false);
    EXPECT_EQ(r.car->shotsLeft(), 0) << "one counted hit a frame";
    EXPECT_TRUE(r.car->exploded());
    EXPECT_TRUE(r.driver->IsDead());
    EXPECT_TRUE(r.passenger->IsDead());
    // Gives a late second count of the same death time to show up.
    frames(30);
    EXPECT_EQ(gc->BanditKill() - before, 2) << "each rider counted once";
    EXPECT_FALSE(r.car->gameObject().getComponent<eng::Rigidbody>()->isKinematic);
}

TEST_F(GetawayCar, AnExplosiveSplashBlowsItUpAtOnceAndTheNextCarAFifthOfASecondLater) {
    Ride first = getaway({0, 0, 0});
    Ride second = getaway({2.5f, 0, 0});
    startLevel();
    first.car->shotToCar("forShotRB", true);
    // Read before any frame runs, so the delay is measured from the explosion itself; 0.18 to 0.22
    // s passes.
    const float at = eng::Time::time();
    EXPECT_TRUE(first.car->exploded());
    EXPECT_FALSE(second.car->exploded());
    // Game time: the riders' deaths win the level, which slows time down.
    ASSERT_TRUE(runUntil([&] { return second.car->exploded(); }, 2));
    EXPECT_NEAR(eng::Time::time() - at, 0.2f, 0.02f);
    EXPECT_TRUE(second.driver->IsDead());
}

}  // namespace
