#pragma once
// Traffic on a Bezier path: the car is placed on the path each physics step
// at the distance it has travelled, facing a point ahead. Shot at, it
// brakes with a squeal and races off at up to three times its speed until
// the end of the run. Each run may bring a new look.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class BezierPathComponent;
class Rigidbody;
class Transform;
}  // namespace eng
class CarSwicherCity;

class CarCityBezier : public eng::Component {
public:
    float speed = 5;
    float zanosDist = 15;
    float waitStart = 2;
    bool teleportToStart = true;
    bool swichColor = true;
    eng::Ref<eng::BezierPathComponent> _way;

    // The hero's bullet hit the car.
    void shot();

    CarSwicherCity* CarSwicher() const { return _carSwicher.get(); }
    float dist() const { return _dist; }
    float currentSpeed() const { return _startSpeed; }
    bool parked() const { return _wait; }
    bool shotThisRun() const { return _shotToCar; }

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    eng::Task parkSequence(float seconds);

    float _dist = 0;
    float _startSpeed = 5;
    float _maxSpeedAfterShot = 15;
    float _speedShotFactor = 0.2f;
    bool _wait = false;
    bool _shotToCar = false;
    eng::Ref<eng::Rigidbody> _rb;
    eng::Ref<eng::Transform> _leftWile, _rightWhile;
    eng::Ref<CarSwicherCity> _carSwicher;
};
