/*
 * Runs a car through stages held as flags: idle until attempt(), an optional wait, then update()
 * moves it along _way by distance travelled while its body is kinematic. The drive ends when the
 * route runs out, in driverDead() or in crasherExplosiv(). The first two hand the body to physics
 * with one push, then half a second later freeze it and call getOut() on the seats. The explosion
 * sets _boom, which stops update() and keeps those timed sequences from freezing the wreck.
 */
#include "game/vehicles/CarBanditHelper.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/BezierPathComponent.h"
#include "game/core/GameControll.h"
#include "game/vehicles/CarSwicherCity.h"
#include "game/vehicles/CarTools.h"
#include "game/vehicles/EnemyConteiner.h"

ENG_COMPONENT(CarBanditHelper) {
    t.field("speed", &CarBanditHelper::speed);
    t.field("accelerationSpeed", &CarBanditHelper::accelerationSpeed);
    t.field("brakesFactor", &CarBanditHelper::brakesFactor);
    t.field("zanosDist", &CarBanditHelper::zanosDist);
    t.field("waitStart", &CarBanditHelper::waitStart);
    t.field("shotCountToExplosiv", &CarBanditHelper::shotCountToExplosiv);
    t.field("_explosiv", &CarBanditHelper::_explosiv);
    t.field("radiusExpl", &CarBanditHelper::radiusExpl);
    t.field("_way", &CarBanditHelper::_way);
    t.field("_explosivPower", &CarBanditHelper::_explosivPower);
    t.field("_upWards", &CarBanditHelper::_upWards);
    t.method("attempt", &CarBanditHelper::attempt);
    t.method("crasherExplosiv", &CarBanditHelper::crasherExplosiv);
    t.method("explosiv", &CarBanditHelper::explosiv);
    t.method("deleteColledir", &CarBanditHelper::deleteColledir);
    t.method("stopStartWhileTwist", &CarBanditHelper::stopStartWhileTwist);
}

void CarBanditHelper::awake() {
    // shotCountToExplosiv itself is counted down by hits, so the full count is kept here for the
    // smoke threshold.
    _shotCountToExplosivStart = shotCountToExplosiv;
    _carSwicher = getComponent<CarSwicherCity>();
    _rb = getComponent<eng::Rigidbody>();
    _cont = getComponent<EnemyConteiner>();
    if (eng::GameObject* w = eng::Content::child(gameObject(), "wheel_FR")) _leftWile = &w->transform();
    if (eng::GameObject* w = eng::Content::child(gameObject(), "wheel_FL")) _rightWhile = &w->transform();
    _carSmoke = eng::Content::childComponent<eng::ParticleSystem>(gameObject(), "Car_race_smoke", "ParticleSystem");
}

void CarBanditHelper::start() {
    _gc = GameControll::gameControll.get();
    stopStartWhileTwist(false);
    // update() writes the position directly during the drive, so physics must not move the body
    // until the drive ends.
    if (eng::Rigidbody* rb = _rb.get()) rb->isKinematic = true;
    if (GameControll* gc = _gc.get()) {
        gc->OnAttemptEvent.add(this, &CarBanditHelper::attempt);
        _subscribed = true;
    }
}

void CarBanditHelper::onDestroy() {
    if (GameControll* gc = _gc.get(); gc && _subscribed) gc->OnAttemptEvent.remove(this, &CarBanditHelper::attempt);
}

// Takes effect once: it leaves the event, and _attempt turns away a second call made through the
// registered name. During the wait _wait holds update() back; with waitStart at 0 the wheels turn
// straight away.
void CarBanditHelper::attempt() {
    if (GameControll* gc = _gc.get(); gc && _subscribed) gc->OnAttemptEvent.remove(this, &CarBanditHelper::attempt);
    _subscribed = false;
    if (_attempt) return;
    _attempt = true;
    if (waitStart > 0) {
        _wait = true;
        startSequence(waitSequence());
    } else {
        stopStartWhileTwist(true);
    }
}

eng::Task CarBanditHelper::waitSequence() {
    co_await eng::WaitSeconds(waitStart);
    _wait = false;
    // The driver may have died or the car blown up during the wait, and its wheels must not start
    // turning then.
    if (!_boom && !_driverDead) stopStartWhileTwist(true);
}

void CarBanditHelper::update() {
    // Cleared ahead of the early returns so that a car standing still can be damaged too.
    // shotToCar() sets it, so several hits between two updates cost one point.
    _damageAdd = false;
    if (_endComplite || _wait || _boom || !_attempt) return;
    const float dt = eng::Time::deltaTime();
    // Added per update, not per second: with the defaults 0.3 and 5, the speed passes the limit on
    // the 17th update and stays at about 5.1.
    if (_currSpeed < speed) _currSpeed += accelerationSpeed;
    if (_driverDead) {
        if (_innerDead > 0) {
            // Physics carries the car now, and this damps it for at most 50 updates. A factor of
            // 0.005 leaves about 78% of the velocity after all 50, so the full stop comes from
            // driverDeadSequence(). The clamp keeps a factor above 1 from reversing the motion.
            if (eng::Rigidbody* rb = _rb.get()) rb->setVelocity(rb->velocity() * (1.0f - std::clamp(brakesFactor, 0.0f, 1.0f)));
            _innerDead -= 1;
        }
        return;
    }
    eng::BezierPathComponent* way = _way.get();
    if (!way) return;
    const float length = way->length();
    _dist += _currSpeed * dt;
    // Ends the drive within one step of the end, so no point beyond the route is asked for. At
    // speed 5 and a frame of 0.02 s the step is 0.1, and a route of 100 ends once _dist passes
    // 99.9.
    if (_dist > length - _currSpeed * dt) {
        _endComplite = true;
        if (eng::Rigidbody* rb = _rb.get()) {
            // Must come before the push, because forces do not move a kinematic body.
            rb->isKinematic = false;
            rb->addForce(transform().forward() * _currSpeed * 800.0f, eng::ForceMode::Impulse);
        }
        stopStartWhileTwist(false);
        CarTools::brakeSound(gameObject());
        startSequence(routeEndSequence());
        return;
    }
    transform().setPosition(way->pointAtDistance(_dist));
    // Without a point far enough ahead the last heading is kept. On a route of 100 with zanosDist
    // 15 the body stops turning at 85 and the front wheels at 70.
    if (_dist + zanosDist < length) transform().lookAt(way->pointAtDistance(_dist + zanosDist));
    if (_dist + 2 * zanosDist < length) {
        const eng::Vec3 far = way->pointAtDistance(_dist + 2 * zanosDist);
        for (eng::Transform* w : {_leftWile.get(), _rightWhile.get()}) {
            if (!w) continue;
            w->lookAt(far);
            // lookAt() replaces the whole rotation, roll included, so the accumulated angle is
            // applied again after it. _rotInner grows by the current speed, which makes the wheels
            // roll faster as the car does.
            w->rotate(eng::Vec3(1, 0, 0), _rotInner);
        }
        _rotInner += _currSpeed;
    }
}

eng::Task CarBanditHelper::routeEndSequence() {
    co_await eng::WaitSeconds(0.5f);
    // Ends the braking in fixedUpdate(). An exploded car is left non-kinematic so that the blast
    // can still throw it.
    _breakStop = true;
    if (!_boom)
        if (eng::Rigidbody* rb = _rb.get()) rb->isKinematic = true;
    if (EnemyConteiner* seats = _cont.get()) seats->getOut();
}

void CarBanditHelper::fixedUpdate() {
    if (!_endComplite || brakesFactor <= 0 || _breakStop) return;
    // Acts between the end of the route and _breakStop. The factor applies per physics step: 0.005
    // over 25 steps leaves about 88% of the velocity.
    if (eng::Rigidbody* rb = _rb.get(); rb && !rb->isKinematic) rb->setVelocity(rb->velocity() * (1.0f - brakesFactor));
}

void CarBanditHelper::driverDead(bool) {
    if (_driverDead) return;
    CarTools::brakeSound(gameObject());
    _driverDead = true;
    // The turn is between 1 and 2 to either side, so the car visibly leaves its line. It is
    // applied before the push, which therefore follows the new heading; a car that has not yet
    // moved has _currSpeed 0 and gets no push.
    _randRotationDriverDead = eng::Random::range(0, 2) == 0 ? eng::Random::range(1.0f, 2.0f) : eng::Random::range(-2.0f, -1.0f);
    transform().rotate(eng::Vec3(0, 1, 0), _randRotationDriverDead);
    if (eng::Rigidbody* rb = _rb.get()) {
        rb->isKinematic = false;
        rb->addForce(transform().forward() * _currSpeed * 800.0f, eng::ForceMode::Impulse);
    }
    startSequence(driverDeadSequence());
}

eng::Task CarBanditHelper::driverDeadSequence() {
    co_await eng::WaitSeconds(0.5f);
    stopStartWhileTwist(false);
    if (eng::Rigidbody* rb = _rb.get()) {
        // The remaining skid is cleared before the body is frozen.
        rb->setVelocity(eng::Vec3(0));
        if (!_boom) rb->isKinematic = true;
    }
    if (EnemyConteiner* seats = _cont.get()) seats->getOut();
}

void CarBanditHelper::shotToCar(const std::string&, bool expl) {
    if (_boom || _damageAdd) return;
    _damageAdd = true;
    --shotCountToExplosiv;
    // With 5 hits to start with, the threshold below is int(3.3) = 3: smoke starts on the second
    // hit, when 3 are left, and the fifth hit explodes the car. An explosive hit skips the count.
    if (shotCountToExplosiv <= 0 || expl) {
        deleteColledir();
        crasherExplosiv(true);
    } else if (shotCountToExplosiv <= int(float(_shotCountToExplosivStart) * 0.66f)) {
        if (eng::ParticleSystem* smoke = _carSmoke.get(); smoke && !smoke->isPlaying()) smoke->play();
    }
}

void CarBanditHelper::deleteColledir() { CarTools::destroyColliders(gameObject(), {"whellColl", "flor", "krisha"}); }

void CarBanditHelper::stopStartWhileTwist(bool enabl) { CarTools::spinWheels(gameObject(), enabl); }

void CarBanditHelper::crasherExplosiv(bool playSoundExp) {
    if (!_boom) {
        // Set before anything is wrecked, so a hit reported meanwhile is dropped by shotToCar().
        _boom = true;
        eng::GameObject& car = gameObject();
        CarTools::crashSound(car, playSoundExp);
        if (EnemyConteiner* seats = _cont.get()) seats->boom();
        if (CarSwicherCity* look = _carSwicher.get()) look->swichExplosiv(true);
        if (eng::ParticleSystem* smoke = _carSmoke.get()) eng::destroy(&smoke->gameObject());
        CarTools::hideWindows(car);
        for (const char* d : CarTools::kDoors) CarTools::detachDoor(car, d);
        for (const char* w : CarTools::kWheels) CarTools::detachWheel(car, w);
    }
    // Outside the check because explosiv() has its own latch. If explosiv() was called alone
    // earlier, this call still wrecks the car but sets off no second blast.
    explosiv();
}

void CarBanditHelper::explosiv() {
    if (_thisCarAlredyExplorer) return;
    _thisCarAlredyExplorer = true;
    deleteColledir();
    eng::Vec3 centre = transform().position();
    if (eng::ParticleSystem* fx = _explosiv.get()) {
        // The effect moves out to the car's parent so that it does not fly along with the thrown
        // body. Its position is the blast centre; without an effect the car's own position serves.
        if (fx->transform().isChildOf(transform())) fx->transform().setParent(transform().parent(), true);
        centre = fx->transform().position();
        if (!fx->isPlaying()) fx->play();
    }
    CarTools::blast(gameObject(), centre, radiusExpl, _explosivPower, radiusExpl, _upWards, true);
    CarTools::throwBody(_rb.get(), _explosivPower * 80, 3, _upWards);
    CarTools::vibrate();
}

// Several delayed calls may overlap: the first to run out wrecks the car, and the later ones find
// both latches set and do nothing.
void CarBanditHelper::crasherExplosivLater(float seconds) {
    if (_boom) return;
    startSequence(laterSequence(seconds));
}

eng::Task CarBanditHelper::laterSequence(float seconds) {
    co_await eng::WaitSeconds(seconds);
    crasherExplosiv(false);
}
