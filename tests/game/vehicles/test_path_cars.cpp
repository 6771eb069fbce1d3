// The shipped traffic cars: the Bezier car's runs, its braking and racing
// off when shot at, the ends of open roads, and the tween car's laps; both
// put on a new body for each run.
#include <set>

#include "CarScene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/BezierPathComponent.h"
#include "game/vehicles/CarCityBezier.h"
#include "game/props/PushedMy.h"
#include "game/vehicles/CarForCity.h"
#include "game/vehicles/CarSwicherCity.h"
#include "game/vehicles/WayPointManager.h"

namespace {

// Turns a car's present body into a string of mesh name and colour, so that the lap tests can tell
// whether a car has changed its look between runs. The tests below lay a road or a route, set the
// car up in the callback given to car(), and then step time until a run ends or a limit passes.
// Progress is read from dist() for the Bezier car and from runs() for the tween car. The last
// tests cover the body draw on its own and a crate hit by a driving car.
std::string bodyLook(eng::GameObject& car) {
    auto* r = car.findChild("body")->getComponent<eng::MeshRenderer>();
    // Only red and green go in, so two bodies with the same mesh that differ in blue alone count
    // as the same look.
    return r->mesh->name + " " + std::to_string(r->drawColor().r) + std::to_string(r->drawColor().g);
}

class PathCars : public test::CarScene {
protected:
    // way must carry a BezierPathComponent. waitStart delays the first run, and teleport decides
    // whether the car goes back to the start at the end of an open road or stays there. Gives null
    // if no car was made.
    CarCityBezier* bezier(eng::GameObject* way, float waitStart, bool teleport) {
        eng::GameObject* go = car("Car_city_bezier", {0, 0, 0}, 0, [&](eng::GameObject& g) {
            auto* c = g.getComponent<CarCityBezier>();
            c->_way = way->getComponent<eng::BezierPathComponent>();
            c->waitStart = waitStart;
            c->teleportToStart = teleport;
        });
        return go ? go->getComponent<CarCityBezier>() : nullptr;
    }
};

TEST_F(PathCars, BezierCarLapsAClosedRoadInANewBodyEachLap) {
    eng::GameObject* way = road({{-20, 0, 0}, {0, 0, 20}, {20, 0, 0}, {0, 0, -20}}, true);
    CarCityBezier* c = bezier(way, 0, true);
    frames(1);
    const float length = way->getComponent<eng::BezierPathComponent>()->length();
    std::set<std::string> looks{bodyLook(c->gameObject())};
    std::string last = bodyLook(c->gameObject());
    int changes = 0;
    float lastDist = c->dist();
    for (int lap = 0; lap < 3; ++lap) {
        // The limit is the time of one lap at normal speed plus two seconds.
        ASSERT_TRUE(runUntil([&] {
            // dist() grows along the road, so a reading below the last one means a new lap has
            // begun. lastDist is updated on that poll as well, ready for the next lap.
            bool wrapped = c->dist() < lastDist;
            lastDist = c->dist();
            return wrapped;
        }, length / c->speed + 2)) << "lap " << lap;
        const std::string now = bodyLook(c->gameObject());
        if (now != last) ++changes;
        last = now;
        looks.insert(now);
    }
    EXPECT_EQ(changes, 3) << "a new look after every lap";
    // Four looks are seen, the first and one after each lap. One may come back, as in A B A C, but
    // swapping between two, A B A B, fails.
    EXPECT_GE(looks.size(), 3u);
}

TEST_F(PathCars, ShotAtItBrakesOnceAndRacesOffToThreeTimesItsSpeedUntilTheNextRun) {
    eng::GameObject* way = road({{-60, 0, 0}, {60, 0, 0}}, false);
    CarCityBezier* c = bezier(way, 0, true);
    frames(2);
    c->shot();
    c->shot();
    EXPECT_EQ(started("brakes_"), 1) << "one squeal a run";
    frames(10);
    // Ten frames at 0.2 each add 2 to the speed; the tolerance allows for one step more or less.
    EXPECT_NEAR(c->currentSpeed(), c->speed + 10 * 0.2f, 0.21f);
    frames(120);
    // Tripling means gaining twice the base speed. The 130 frames so far can add 26, so this holds
    // for a base speed of up to about 13.
    EXPECT_NEAR(c->currentSpeed(), 3 * c->speed, 0.21f) << "capped within one step";
    // The car has long passed the first unit of road, so a dist() below 1 can only be the next
    // run.
    ASSERT_TRUE(runUntil([&] { return c->dist() < 1; }, 20));
    EXPECT_FLOAT_EQ(c->currentSpeed(), c->speed) << "back to normal on the next run";
    EXPECT_FALSE(c->shotThisRun());
}

TEST_F(PathCars, AnOpenRoadWithoutTeleportEndsTheDriveForGood) {
    eng::GameObject* way = road({{0, 0, 0}, {20, 0, 0}}, false);
    CarCityBezier* c = bezier(way, 0, false);
    // Enough for 20 units as long as the car averages more than about 3.4 units a second.
    seconds(6);
    EXPECT_TRUE(c->parked());
    const eng::Vec3 at = c->transform().position();
    seconds(2);
    EXPECT_EQ(c->transform().position(), at);
    EXPECT_GT(at.x, 19);
}

TEST_F(PathCars, NearTheEndOfAnOpenRoadTheCarKeepsItsHeading) {
    eng::GameObject* way = road({{0, 0, 0}, {30, 0, 0}, {30, 0, 40}}, false);
    CarCityBezier* c = bezier(way, 0, false);
    const float length = way->getComponent<eng::BezierPathComponent>()->length();
    // One unit inside the last stretch of zanosDist: with a length of 70 and a zanosDist of 10,
    // for example, this waits for 61.
    ASSERT_TRUE(runUntil([&] { return c->dist() > length - c->zanosDist + 1; }, 30));
    const eng::Quat heading = c->transform().rotation();
    const eng::Vec3 at = c->transform().position();
    frames(20);
    EXPECT_GT(glm::length(c->transform().position() - at), 0.5f) << "still driving";
    // The dot product of two unit quaternions is 1 when they hold the same rotation.
    EXPECT_NEAR(glm::dot(heading, c->transform().rotation()), 1.0f, 1e-5f);
}

TEST_F(PathCars, WaitsBeforeItsFirstRun) {
    eng::GameObject* way = road({{0, 0, 0}, {50, 0, 0}}, false);
    CarCityBezier* c = bezier(way, 2, true);
    seconds(1.5f);
    // parked() is true before the first run too, not just after the last.
    EXPECT_TRUE(c->parked());
    EXPECT_EQ(c->dist(), 0);
    seconds(1);
    EXPECT_FALSE(c->parked());
    EXPECT_GT(c->dist(), 0);
}

TEST_F(PathCars, TweenCarDrivesItsLoopAgainAndAgainInNewBodies) {
    eng::GameObject* route = eng::createObject("route", &level->transform());
    route->addComponent<WayPointManager>()->loop = true;
    // A square with sides of 10. The fifth point repeats the first, which closes the loop.
    const eng::Vec3 points[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};
    for (size_t i = 0; i < 5; ++i)
        eng::createObject("p" + std::to_string(i), &route->transform())->transform().setPosition(points[i]);
    eng::GameObject* go = car("Car_city_tween", {0, 0, 0}, 0, [&](eng::GameObject& g) {
        auto* c = g.getComponent<CarForCity>();
        c->wayPoints = route;
        c->speed = 8;
        c->waitStart = 0.5f;
    });
    auto* c = go->getComponent<CarForCity>();
    std::string last = bodyLook(*go);
    int changes = 0;
    for (int lap = 1; lap <= 2; ++lap) {
        ASSERT_TRUE(runUntil([&] { return c->runs() == lap; }, 10)) << "lap " << lap;
        const std::string now = bodyLook(*go);
        if (now != last) ++changes;
        last = now;
    }
    EXPECT_EQ(changes, 2);
    // Longer than waitStart, so the car is under way again even if it waits before each run.
    seconds(1.0f);
    EXPECT_TRUE(c->driving()) << "a looping route starts over";
}

TEST_F(PathCars, OneBodyOnlyIsKeptAfterTenDraws) {
    eng::GameObject* go = car("Car_parked", {0, 0, 0}, 0, [](eng::GameObject& g) {
        auto* s = g.getComponent<CarSwicherCity>();
        // With one body left, each draw can only give the one already on, so the search for a
        // different one has to give up by itself.
        s->_allBody.resize(1);
    });
    auto* s = go->getComponent<CarSwicherCity>();
    frames(1);
    const std::string first = bodyLook(*go);
    s->getRandom();
    EXPECT_EQ(s->_inner, 0);
    EXPECT_EQ(s->_break, 0) << "ten draws, then the same body";
    EXPECT_EQ(bodyLook(*go), first);
}

// A crate in the road that may be knocked over: the passing car shoves it
// aside once; a crate without the mark only takes the bump.
TEST_F(PathCars, ADrivingCarKnocksAPushableCrateAsideOnce) {
    eng::GameObject* way = road({{0, 0, -10}, {0, 0, 40}}, false);
    CarCityBezier* c = bezier(way, 0, false);
    ASSERT_TRUE(c);
    eng::GameObject* crate = eng::createObject("crate");
    // Half its height above zero, so it stands on y 0, in the middle of the lane and 18 units from
    // the start of the road.
    crate->transform().setPosition({0, 0.4f, 8});
    crate->addComponent<eng::BoxCollider>()->size = eng::Vec3(0.8f);
    auto* body = crate->addComponent<eng::Rigidbody>();
    body->mass = 20;
    auto* mark = crate->addComponent<PushedMy>();
    // The vector points to -x, yet the crate must end up beyond x 0.5: the push goes the opposite
    // way.
    mark->_forceVector = eng::Vec3(-1, 0, 0);
    startLevel();
    ASSERT_TRUE(runUntil([&] { return mark->_pushed; }, 8)) << "the car reaches the crate";
    seconds(0.5f);
    EXPECT_GT(crate->transform().position().x, 0.5f) << "thrown away from the side of its mark";
}

}  // namespace
