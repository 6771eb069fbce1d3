#pragma once
// The Bezier car of the drive levels. One of them carries the hero (the
// level controller's hero car); the others keep their distance to it, squeal
// in the bends and can be stopped: a dead driver or a lost front wheel makes
// the car skid out, and it can explode.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/SessionHeroCar.h"

namespace eng {
class BezierPathComponent;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace eng
class CarSwicherCity;
class EnemyConteinerRace;

class CarForCity_v2 : public eng::Component, public SessionHeroCar {
public:
    float speed = 5;
    float zanosDist = 15;
    float waitStart = 2;
    float distToHeroCar = 25;
    eng::Ref<eng::ParticleSystem> _explosiv;
    bool teleportToStart = true;
    bool swichColor = true;
    eng::Ref<eng::BezierPathComponent> _way;

    void driverDead();
    void leftWhellExplosiv();
    void rightWhellExplosiv();
    // The two arguments are the caller's and change nothing here.
    void boom(float explosivPower, float upWards);

    CarSwicherCity* CarSwicher() const { return _carSwicher.get(); }
    bool isHeroCar() const { return _itIsHeroCar; }
    bool isBoom() const { return _boom; }
    bool isDriverDead() const { return _driverDead; }
    bool parked() const { return _wait; }
    float dist() const { return _dist; }

    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    void followPath();
    void skidStep();
    void squeal();
    void wheelOff(bool left);
    eng::Task parkSequence(float seconds);
    eng::Task wheelsStopSequence();
    eng::Task wheelBlastSequence(bool left);
    eng::Task ridersBoomSequence();
    CarForCity_v2* heroCar() const;

    float _dist = 0;
    bool _wait = false;
    eng::Ref<eng::Rigidbody> _rb;
    eng::Ref<eng::Transform> _leftWile, _rightWhile;
    eng::Ref<CarSwicherCity> _carSwicher;
    float _startSpeed = 5;
    bool _boom = false;
    bool _driverDead = false;
    float _randRotationDriverDead = 1;
    float _innerDead = 50;
    mutable eng::Ref<eng::Component> _carHero;
    bool _itIsHeroCar = false;
    eng::Ref<EnemyConteinerRace> _enemyCont;
    float _forSound = 1;
    float _forSoundInner = 1;
};
