/*
 * Places a car on a Bezier path from fixedUpdate(), using the distance in _dist, and turns it
 * towards a point zanosDist further on. shot() merely raises a flag; update() then raises
 * _startSpeed, which the next physics steps use. The end of a run clears both the flag and the
 * extra speed, and _wait holds all movement while the car is parked.
 */
#include "game/vehicles/CarCityBezier.h"

#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/BezierPathComponent.h"
#include "game/vehicles/CarSwicherCity.h"
#include "game/vehicles/CarTools.h"

ENG_COMPONENT(CarCityBezier) {
    t.field("speed", &CarCityBezier::speed);
    t.field("zanosDist", &CarCityBezier::zanosDist);
    t.field("waitStart", &CarCityBezier::waitStart);
    t.field("teleportToStart", &CarCityBezier::teleportToStart);
    t.field("swichColor", &CarCityBezier::swichColor);
    t.field("_way", &CarCityBezier::_way);
    t.method("shot", &CarCityBezier::shot);
}

void CarCityBezier::awake() {
    _carSwicher = getComponent<CarSwicherCity>();
    _rb = getComponent<eng::Rigidbody>();
    if (eng::GameObject* w = eng::Content::child(gameObject(), "wheel_FR")) _leftWile = &w->transform();
    if (eng::GameObject* w = eng::Content::child(gameObject(), "wheel_FL")) _rightWhile = &w->transform();
}

void CarCityBezier::start() {
    if (waitStart > 0) {
        _wait = true;
        startSequence(parkSequence(waitStart));
    }
    _startSpeed = speed;
    // The limit comes from the speed set at start: 5 gives 15.
    _maxSpeedAfterShot = 3 * speed;
}

eng::Task CarCityBezier::parkSequence(float seconds) {
    co_await eng::WaitSeconds(seconds);
    _wait = false;
}

void CarCityBezier::fixedUpdate() {
    eng::BezierPathComponent* way = _way.get();
    if (_wait || !way) return;
    const float length = way->length();
    const bool closed = way->path().closed();
    _dist += _startSpeed * eng::Time::fixedDeltaTime();
    if (_dist > length) {
        // A new run starts unshot and at normal speed, so the car can squeal and speed up again.
        _shotToCar = false;
        _startSpeed = speed;
        if (swichColor)
            if (CarSwicherCity* look = _carSwicher.get()) look->getRandom();
        if (closed) {
            // A closed path goes straight on and is placed at its start in this same step. An open
            // one returns below, so a car with a wait stays visible at the end of the road until
            // parkSequence() releases it.
            _dist = 0;
        } else {
            if (teleportToStart) {
                _dist = 0;
                if (waitStart > 0) {
                    _wait = true;
                    startSequence(parkSequence(waitStart));
                }
            } else {
                _wait = true;  // the end of an open road, for good
            }
            return;
        }
    }
    transform().setPosition(way->pointAtDistance(_dist));
    // Near the end of an open road the car keeps its last heading.
    if (_dist + zanosDist >= length && !closed) return;
    transform().lookAt(way->pointAtDistance(_dist + zanosDist));
    const eng::Vec3 far = way->pointAtDistance(_dist + 2 * zanosDist);
    if (eng::Transform* w = _leftWile.get()) w->lookAt(far);
    if (eng::Transform* w = _rightWhile.get()) w->lookAt(far);
}

void CarCityBezier::update() {
    if (_wait || !_shotToCar) return;
    // Added per update: from 5 to 15 at 0.2 takes about 50 updates. The last addition may pass the
    // limit by less than 0.2.
    if (_startSpeed < _maxSpeedAfterShot) _startSpeed += _speedShotFactor;
}

void CarCityBezier::shot() {
    // One reaction per run. A hit on a parked car squeals at once, but the speed starts rising
    // after the wait.
    if (_shotToCar) return;
    _shotToCar = true;
    CarTools::brakeSound(gameObject());
}
