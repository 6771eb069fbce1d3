/*
 * Moves a car along a Bezier path while update() adjusts its speed to keep a distance from the
 * hero's car; the hero's car itself uses the same path code at its own speed. A dead driver or a
 * lost wheel sets _driverDead, which swaps path following for skidStep() on a freed body. _boom
 * ends that too and leaves the car to physics. A lost wheel passes through both stages, half a
 * second apart, while boom() goes straight to the last.
 */
#include "game/vehicles/CarForCity_v2.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/BezierPathComponent.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/vehicles/CarSwicherCity.h"
#include "game/vehicles/CarTools.h"
#include "game/vehicles/EnemyConteinerRace.h"

ENG_COMPONENT(CarForCity_v2) {
    t.field("speed", &CarForCity_v2::speed);
    t.field("zanosDist", &CarForCity_v2::zanosDist);
    t.field("waitStart", &CarForCity_v2::waitStart);
    t.field("distToHeroCar", &CarForCity_v2::distToHeroCar);
    t.field("_explosiv", &CarForCity_v2::_explosiv);
    t.field("teleportToStart", &CarForCity_v2::teleportToStart);
    t.field("swichColor", &CarForCity_v2::swichColor);
    t.field("_way", &CarForCity_v2::_way);
    t.method("driverDead", &CarForCity_v2::driverDead);
    t.method("leftWhellExplosiv", &CarForCity_v2::leftWhellExplosiv);
    t.method("rightWhellExplosiv", &CarForCity_v2::rightWhellExplosiv);
}

namespace {
// The size is between 1 and 2 on either side, so a skidding car turns noticeably whichever way it
// goes.
float randomYawRate(bool positive) {
    return positive ? eng::Random::range(1.0f, 2.0f) : eng::Random::range(-2.0f, -1.0f);
}
}  // namespace

// The result is kept once found, while a miss is looked up again on the next call. A hero car of
// another type gives null.
CarForCity_v2* CarForCity_v2::heroCar() const {
    if (!_carHero) {
        GameControll* gc = GameControll::gameControll.get();
        if (!gc) return nullptr;
        _carHero = gc->CarHero();
        // The controller names its car on its own start, which may come after ours.
        if (!_carHero && gc->isTommyGanLevel)
            if (eng::GameObject* parent = gc->gameObject().parentObject()) _carHero = parent->getComponent<CarForCity_v2>();
    }
    return dynamic_cast<CarForCity_v2*>(_carHero.get());
}

void CarForCity_v2::start() {
    // Starts the sound timer full, so the first sharp turn squeals without a delay.
    _forSoundInner = _forSound;
    _carSwicher = getComponent<CarSwicherCity>();
    _enemyCont = getComponent<EnemyConteinerRace>();
    _rb = getComponent<eng::Rigidbody>();
    // _leftWile holds wheel_FR and _rightWhile holds wheel_FL. Both are turned to the same point,
    // but squeal() reads _leftWile alone.
    if (eng::GameObject* w = eng::Content::child(gameObject(), "wheel_FR")) _leftWile = &w->transform();
    if (eng::GameObject* w = eng::Content::child(gameObject(), "wheel_FL")) _rightWhile = &w->transform();
    if (waitStart > 0) {
        _wait = true;
        startSequence(parkSequence(waitStart));
    }
    CarForCity_v2* hero = heroCar();
    // Decided once, here; update() and fixedUpdate() rely on it to leave the hero's car out of
    // distance keeping and squealing.
    _itIsHeroCar = hero == this;
    if (hero && !_itIsHeroCar) SoundControll::play("sound/Cars/Engines/car1/car_V8_fast", 1.0f, 0.0f, &gameObject(), true);
    // The cruising speed that update() goes back to, since speed itself is changed all the time.
    _startSpeed = speed;
}

eng::Task CarForCity_v2::parkSequence(float seconds) {
    co_await eng::WaitSeconds(seconds);
    _wait = false;
}

void CarForCity_v2::update() {
    if (_itIsHeroCar || _wait || _driverDead || _boom) return;
    CarForCity_v2* hero = heroCar();
    if (!hero) return;
    const float d = glm::length(hero->transform().position() - transform().position());
    // With distToHeroCar at 10, the car slows by 0.1 per update below 10, gains 0.1 above 13 and
    // returns to its cruising speed in between. The distance is a straight line, so being ahead or
    // behind makes no difference.
    if (d < distToHeroCar) speed -= 0.1f;
    else if (d > distToHeroCar + 3) speed += 0.1f;
    else speed = _startSpeed;
    // Kept close behind the hero, a car stops rather than reversing.
    if (speed < 0) speed = 0;
}

void CarForCity_v2::fixedUpdate() {
    // _wait is checked before _driverDead, so a parked car whose driver dies does not go through
    // the skid steps until its wait ends.
    if (_wait || _boom) return;
    if (_driverDead) {
        skidStep();
        return;
    }
    followPath();
    if (!_itIsHeroCar) squeal();
}

void CarForCity_v2::followPath() {
    eng::BezierPathComponent* way = _way.get();
    if (!way) return;
    const float length = way->length();
    const bool closed = way->path().closed();
    _dist += speed * eng::Time::fixedDeltaTime();
    if (_dist > length) {
        if (swichColor)
            if (CarSwicherCity* look = _carSwicher.get()) look->getRandom();
        if (closed) {
            // A closed path is placed at its start in this same step; the open cases leave the car
            // where it is until a later step.
            _dist = 0;
        } else {
            if (teleportToStart) {
                _dist = 0;
                if (waitStart > 0) {
                    _wait = true;
                    startSequence(parkSequence(waitStart));
                }
            } else {
                // Nothing clears this again, so the car stays at the end of the road and update()
                // stops adjusting its speed.
                _wait = true;
            }
            return;
        }
    }
    transform().setPosition(way->pointAtDistance(_dist));
    if (_dist + zanosDist >= length && !closed) return;
    transform().lookAt(way->pointAtDistance(_dist + zanosDist));
    const eng::Vec3 far = way->pointAtDistance(_dist + 2 * zanosDist);
    if (eng::Transform* w = _leftWile.get()) w->lookAt(far);
    if (eng::Transform* w = _rightWhile.get()) w->lookAt(far);
}

void CarForCity_v2::squeal() {
    eng::Transform* wheel = _leftWile.get();
    if (!wheel) return;
    // Folds the yaw into 0 to 180, the deviation from zero in either direction: 350 becomes 10 and
    // is silent, 30 stays 30 and squeals, 200 becomes 160 and squeals, 175 is silent again.
    float yaw = std::fmod(wheel->eulerAngles().y + 180.0f, 360.0f);
    if (yaw < 0) yaw += 360.0f;
    yaw = std::fabs(yaw - 180.0f);
    if (yaw <= 15 || yaw >= 165) return;
    // The timer advances during sharp turns alone, so straight stretches do not shorten the pause
    // between two squeals.
    if (_forSoundInner < _forSound) {
        _forSoundInner += eng::Time::fixedDeltaTime();
        return;
    }
    _forSoundInner = 0;
    CarTools::brakeSound(gameObject());
}

void CarForCity_v2::skidStep() {
    if (_innerDead <= 0) return;
    // Turns first, so that the push follows the new heading. The push fades with the speed: from 8
    // it is 480, then 474 on the next step. _innerDead limits the number of steps.
    transform().rotate(eng::Vec3(0, 1, 0), _randRotationDriverDead);
    if (eng::Rigidbody* rb = _rb.get()) rb->addForce(transform().forward() * speed * 60.0f, eng::ForceMode::Impulse);
    speed -= 0.1f;
    _innerDead -= 1;
}

void CarForCity_v2::driverDead() {
    if (_driverDead) return;
    CarTools::brakeSound(gameObject());
    _driverDead = true;
    // The body has to be freed before the push below can move it.
    CarTools::freeBody(_rb.get());
    // Window bodies are removed at once, ahead of the push; the car's own body is excluded.
    for (eng::Rigidbody* body : getComponentsInChildren<eng::Rigidbody>(true))
        if (body != _rb.get() && CarTools::contains(body->gameObject().name(), "window")) eng::destroyImmediate(body);
    if (eng::Rigidbody* rb = _rb.get()) rb->addForce(transform().forward() * speed * 500.0f, eng::ForceMode::Impulse);
    _randRotationDriverDead = randomYawRate(eng::Random::range(0, 2) == 0);
    if (EnemyConteinerRace* riders = _enemyCont.get()) {
        CarTools::destroyColliders(gameObject(), {"right"});
        riders->deadPasanjer();
    }
    startSequence(wheelsStopSequence());
}

eng::Task CarForCity_v2::wheelsStopSequence() {
    // The wheels go on turning through the first part of the skid.
    co_await eng::WaitSeconds(1.5f);
    CarTools::spinWheels(gameObject(), false);
}

void CarForCity_v2::leftWhellExplosiv() { wheelOff(true); }
void CarForCity_v2::rightWhellExplosiv() { wheelOff(false); }

void CarForCity_v2::wheelOff(bool left) {
    // Shares the _driverDead latch with driverDead(), so whichever comes first decides how the car
    // ends.
    if (_driverDead || _boom) return;
    CarTools::brakeSound(gameObject());
    if (_enemyCont) startSequence(ridersBoomSequence());
    // Makes fixedUpdate() skid the car for the half second until wheelBlastSequence() sets _boom.
    _driverDead = true;
    // Losing the left wheel gives a negative turn, losing the right one a positive turn.
    _randRotationDriverDead = randomYawRate(!left);
    CarTools::freeBody(_rb.get());
    // Bodies tagged "car" are removed from the parts, except the one named "motor" and the car's
    // own.
    for (eng::Rigidbody* body : getComponentsInChildren<eng::Rigidbody>(true))
        if (body != _rb.get() && body->gameObject().compareTag("car") && body->gameObject().name() != "motor")
            eng::destroyImmediate(body);
    if (eng::GameObject* c = eng::Content::child(gameObject(), left ? "collider/whellColl/FL" : "collider/whellColl/FR"))
        eng::destroy(c);
    CarTools::detachWheel(gameObject(), left ? "wheel_FL" : "wheel_FR");
    startSequence(wheelBlastSequence(left));
}

eng::Task CarForCity_v2::wheelBlastSequence(bool left) {
    co_await eng::WaitSeconds(0.5f);
    // Ends the skid steps before the blast, so they no longer push against it.
    _boom = true;
    // The push under the other front corner throws the car over.
    if (eng::GameObject* at = eng::Content::child(gameObject(), left ? "rightWhileBoom" : "leftWhileBoom"))
        if (eng::Rigidbody* rb = _rb.get())
            rb->addExplosionForce(10000, at->transform().position(), 1, 1, eng::ForceMode::Impulse);
    // The first front wheel went in wheelOff(); these are the remaining three. They come off even
    // if the blast point is absent.
    CarTools::detachWheel(gameObject(), left ? "wheel_FR" : "wheel_FL");
    CarTools::detachWheel(gameObject(), "wheel_RL");
    CarTools::detachWheel(gameObject(), "wheel_RR");
}

eng::Task CarForCity_v2::ridersBoomSequence() {
    co_await eng::WaitSeconds(0.5f);
    // Looked up after the wait, since the riders may be gone by then.
    if (EnemyConteinerRace* riders = _enemyCont.get()) riders->boom();
}

// Both arguments are ignored: the strength is fixed, and the forward throw depends on the car's
// current speed.
void CarForCity_v2::boom(float, float) {
    CarTools::shake();
    _boom = true;
    eng::Rigidbody* rb = _rb.get();
    CarTools::freeBody(rb);
    if (rb) {
        if (eng::GameObject* at = eng::Content::child(gameObject(), "middleBoom"))
            rb->addExplosionForce(10000, at->transform().position(), 1, 1, eng::ForceMode::Impulse);
        const float side = eng::Random::range(0, 100) > 49 ? -1.0f : 1.0f;
        // At speed 10 this is 10000 forward and 2000 to a random side, about 11 degrees off
        // straight. A standing car gets just the push from middleBoom.
        rb->addForce(1000.0f * speed * (transform().forward() + side * 0.2f * transform().right()), eng::ForceMode::Impulse);
    }
    if (eng::ParticleSystem* fx = _explosiv.get()) {
        // Moved out to the car's parent so that the effect does not tumble along with the wreck.
        fx->transform().setParent(transform().parent(), true);
        fx->play();
    }
}
