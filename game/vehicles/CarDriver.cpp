/*
 * Steers a car through the children of wayPoints, gathered once in start(). The car moves along
 * its own forward direction, so it reaches points in curves.
 */
#include "game/vehicles/CarDriver.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/vehicles/WayPointManager.h"

ENG_COMPONENT(CarDriver) {
    t.field("wayPoints", &CarDriver::wayPoints);
    t.field("maxSpeed", &CarDriver::maxSpeed);
    t.field("turnRate", &CarDriver::turnRate);
    t.field("arriveDistance", &CarDriver::arriveDistance);
    t.method("stop", &CarDriver::stop);
}

void CarDriver::start() {
    eng::GameObject* route = wayPoints.get();
    if (!route) return;
    for (size_t i = 0; eng::Transform* p = route->transform().child(i); ++i) _points.emplace_back(p);
    // Copied once, so changing the route's loop flag later has no effect on this car.
    if (auto* wp = route->getComponent<WayPointManager>()) _loop = wp->loop;
}

void CarDriver::fixedUpdate() {
    if (_stopped || _target >= int(_points.size())) return;
    eng::Transform* point = _points[size_t(_target)].get();
    if (!point) return;
    const float dt = eng::Time::fixedDeltaTime();
    eng::Vec3 to = point->position() - transform().position();
    // Height is ignored for both distance and heading, so a point above or below the road still
    // counts as reached.
    to.y = 0;
    if (glm::length(to) < arriveDistance) {
        // Past the last point of a route that does not loop, _target equals the size and the check
        // at the top holds the car.
        if (++_target >= int(_points.size()) && _loop) _target = 0;
        return;
    }
    const eng::Quat want = eng::math::lookRotation(glm::normalize(to));
    // At 90 degrees per second and a step of 0.02 s the car turns at most 1.8 degrees. At speed 6
    // that is a curve of about 3.8 radius.
    transform().setRotation(eng::math::rotateTowards(transform().rotation(), want, turnRate * dt));
    transform().setPosition(transform().position() + transform().forward() * maxSpeed * dt);
}
