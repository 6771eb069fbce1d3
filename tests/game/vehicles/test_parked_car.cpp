// The shipped parked car: its hit count, smoke, the one explosion, the parts
// it throws off, who dies in its blast and the car it sets off next.
#include "CarScene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/TwistObject.h"
#include "game/props/Barrel_explosiv.h"
#include "game/vehicles/CarIdle.h"
#include "game/vehicles/CarSwicherCity.h"

namespace {

// Damages parked cars and checks what their blast does to themselves and to whatever stands near.
// Each test places its car, and any neighbours, before startLevel(), then sends in counted hits
// through hit() or one explosive shot through shotToCar() with true. Some results must hold at
// once, in the same frame; others, such as thrown parts and chain explosions, are read after time
// has been stepped.
class ParkedCar : public test::CarScene {
protected:
    CarIdle* parked(const eng::Vec3& at) {
        eng::GameObject* go = car("Car_parked", at);
        return go ? go->getComponent<CarIdle>() : nullptr;
    }
    static eng::ParticleSystem* smoke(CarIdle* c) {
        // Looked up afresh on each call, because the child is gone after the explosion; the result
        // is then null.
        eng::GameObject* s = c->gameObject().findChild("Car_race_smoke");
        return s ? s->getComponent<eng::ParticleSystem>() : nullptr;
    }
    // One counted hit a frame, as bullets deliver them.
    void hit(CarIdle* c, int times) {
        for (int i = 0; i < times; ++i) {
            c->shotToCar("forShotRB", false);
            frames(1);
        }
    }
};

TEST_F(ParkedCar, SmokesFromTheSecondHitAndExplodesOnTheFifth) {
    CarIdle* c = parked({0, 0, 10});
    startLevel();
    hit(c, 1);
    EXPECT_FALSE(smoke(c)->isPlaying());
    hit(c, 1);
    EXPECT_TRUE(smoke(c)->isPlaying()) << "three of five left";
    // These are the third and fourth hits, which leave one of the five.
    hit(c, 2);
    EXPECT_FALSE(c->exploded());
    hit(c, 1);
    EXPECT_TRUE(c->exploded());
    EXPECT_EQ(started("Explosion"), 1);
}

TEST_F(ParkedCar, CountsOneHitAFrame) {
    CarIdle* c = parked({0, 0, 10});
    startLevel();
    // Six shots in a single frame cost one hit, 5 to 4. Only after the next frame does a further
    // shot count, 4 to 3.
    for (int i = 0; i < 6; ++i) c->shotToCar("forShotRB", false);
    EXPECT_EQ(c->shotsLeft(), 4);
    frames(1);
    c->shotToCar("forShotRB", false);
    EXPECT_EQ(c->shotsLeft(), 3);
}

TEST_F(ParkedCar, AnExplosiveSplashSetsItOffAtOnce) {
    CarIdle* c = parked({0, 0, 10});
    startLevel();
    c->shotToCar("forShotRB", true);
    // Checked without stepping a frame: the explosive flag skips the count of five and acts inside
    // the call.
    EXPECT_TRUE(c->exploded());
}

TEST_F(ParkedCar, ExplodesOnceIntoABurntShellThrowingDoorsAndWheels) {
    CarIdle* c = parked({0, 0, 10});
    startLevel();
    eng::GameObject& go = c->gameObject();
    auto* look = go.getComponent<CarSwicherCity>();
    ASSERT_NE(look, nullptr);
    eng::MeshRenderer* body = go.findChild("body")->getComponent<eng::MeshRenderer>();
    // A copy of the name, kept because the blast puts another mesh on the body.
    const std::string intact = body->mesh->name;
    // Door and wheel must be found while they still hang under the car; the blast moves them up to
    // the car's own parent.
    eng::GameObject* door = go.findChild("door_L");
    eng::GameObject* wheel = go.findChild("wheel_FR");
    ASSERT_TRUE(door && wheel);

    c->shotToCar("forShotRB", true);
    // Asks the wreck to explode a second time, directly this time, and the count of bangs must
    // stay at one.
    c->crasherExplosiv(true);
    EXPECT_EQ(started("Explosion"), 1) << "the wreck goes up once";
    EXPECT_NE(body->mesh->name, intact);
    EXPECT_NE(body->mesh->name.find("burnt"), std::string::npos) << body->mesh->name;
    EXPECT_EQ(door->transform().parent(), go.transform().parent()) << "doors fall off";
    EXPECT_EQ(wheel->transform().parent(), go.transform().parent()) << "wheels roll off";
    // A kinematic body is not moved by forces, so both parts must have theirs switched to dynamic
    // before the blast can throw them.
    for (eng::GameObject* part : {door, wheel}) {
        auto* rb = part->getComponent<eng::Rigidbody>();
        ASSERT_NE(rb, nullptr) << part->name();
        EXPECT_FALSE(rb->isKinematic);
    }
    EXPECT_EQ(door->getComponent<eng::Rigidbody>()->mass, 40);
    EXPECT_EQ(wheel->getComponent<eng::Rigidbody>()->mass, 15);
    EXPECT_FALSE(wheel->getComponent<TwistObject>()->enabled());
    EXPECT_FALSE(go.getComponent<eng::Rigidbody>()->isKinematic) << "the shell is thrown by its own blast";
    // Taken after the parts have come loose but before any physics step, so the distance measured
    // below is pure flight.
    const eng::Vec3 before = wheel->transform().position();
    seconds(0.5f);
    EXPECT_EQ(go.findChild("Car_race_smoke"), nullptr) << "the smoke made way for the fire";
    EXPECT_GT(glm::length(wheel->transform().position() - before), 0.1f) << "the blast threw the wheel";
}

TEST_F(ParkedCar, BlastKillsABanditAndACivilianInReachButNotBeyond) {
    CarIdle* c = parked({0, 0, 10});
    // Distances from the car at z 10: this bandit is 2.2 away, the civilian about 2.24 (2 across
    // and 1 along) and the far bandit 9. The deaths are checked with no frame in between, so the
    // blast has to kill within the call.
    auto* near = person("prefab/Bandits/bandit_rifle", {2.2f, 0, 10})->getComponent<BanditBase>();
    auto* civil = person("prefab/Civilians/civil_man_idle", {-2.0f, 0, 11})->getComponent<CivilBase>();
    auto* far = person("prefab/Bandits/bandit_pistol", {9, 0, 10})->getComponent<BanditBase>();
    startLevel();
    c->shotToCar("forShotRB", true);
    EXPECT_TRUE(near->IsDead());
    EXPECT_TRUE(civil->IsDead());
    EXPECT_FALSE(far->IsDead());
}

TEST_F(ParkedCar, SetsOffACarInReachAFifthOfASecondLaterWithoutTheBigBang) {
    CarIdle* first = parked({0, 0, 10});
    CarIdle* second = parked({2.4f, 0, 10});
    // 20 from the first car and 17.6 from the second, so neither blast should reach it.
    CarIdle* third = parked({20, 0, 10});
    startLevel();
    first->shotToCar("forShotRB", true);
    EXPECT_FALSE(second->exploded());
    // Looks at 0.1 s and again at 0.25 s, which brackets the delay of 0.2 s.
    seconds(0.1f);
    EXPECT_FALSE(second->exploded());
    seconds(0.15f);
    EXPECT_TRUE(second->exploded());
    EXPECT_FALSE(third->exploded());
    EXPECT_EQ(started("Explosion"), 1) << "the second car only crashes";
    EXPECT_EQ(started("crash_"), 2);
}

TEST_F(ParkedCar, SetsOffABarrelInReachAfterTheBarrelsOwnDelay) {
    CarIdle* c = parked({0, 0, 10});
    // person() serves for props too. This barrel stands 2.2 from the car, the other 15.
    auto* nearBarrel = person("prefab/Props/Barrel_explosiv", {2.2f, 0, 10})->getComponent<Barrel_explosiv>();
    auto* farBarrel = person("prefab/Props/Barrel_explosiv", {15, 0, 10})->getComponent<Barrel_explosiv>();
    ASSERT_TRUE(nearBarrel && farBarrel);
    startLevel();
    c->shotToCar("forShotRB", true);
    seconds(0.2f);
    EXPECT_FALSE(nearBarrel->_start) << "not at once";
    // The wait is read from the barrel, so the test follows a change of its delay; the 0.2 s
    // already gone is slack.
    seconds(nearBarrel->explTimeOut);
    EXPECT_TRUE(nearBarrel->_start);
    EXPECT_FALSE(farBarrel->_start);
}

}  // namespace
