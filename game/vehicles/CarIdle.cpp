/*
 * Counts hits on a standing car down to one explosion. Shots come in through shotToCar and nearby
 * blasts through crasherExplosivLater; both end in crasherExplosiv, which strips the car and
 * passes on to explosiv for the blast. _boom guards the stripping and _thisCarAlredyExplorer the
 * blast, so each happens once however the car is set off.
 */
#include "game/vehicles/CarIdle.h"

#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/CarSwicherCity.h"
#include "game/vehicles/CarTools.h"

ENG_COMPONENT(CarIdle) {
    t.field("shotCountToExplosiv", &CarIdle::shotCountToExplosiv);
    t.field("_explosiv", &CarIdle::_explosiv);
    t.field("radiusExpl", &CarIdle::radiusExpl);
    t.field("_explosivPower", &CarIdle::_explosivPower);
    t.field("_upWards", &CarIdle::_upWards);
    t.method("crasherExplosiv", &CarIdle::crasherExplosiv);
    t.method("explosiv", &CarIdle::explosiv);
}

void CarIdle::awake() {
    _shotCountToExplosivStart = shotCountToExplosiv;
    _carSwicher = getComponent<CarSwicherCity>();
    _rb = getComponent<eng::Rigidbody>();
    if (eng::Rigidbody* rb = _rb.get()) rb->isKinematic = true;
    CarTools::spinWheels(gameObject(), false);  // parked
    _carSmoke = eng::Content::childComponent<eng::ParticleSystem>(gameObject(), "Car_race_smoke", "ParticleSystem");
}

void CarIdle::update() { _damageAdd = false; }

void CarIdle::shotToCar(const std::string&, bool expl) {
    if (_boom || _damageAdd) return;
    _damageAdd = true;
    --shotCountToExplosiv;
    // With 5 hits the smoke limit is int(5 * 0.66) = 3, so the second hit starts the smoke and the
    // fifth explodes the car; expl skips the count.
    if (shotCountToExplosiv <= 0 || expl) {
        crasherExplosiv(true);
    } else if (shotCountToExplosiv <= int(float(_shotCountToExplosivStart) * 0.66f)) {
        if (eng::ParticleSystem* smoke = _carSmoke.get(); smoke && !smoke->isPlaying()) smoke->play();
    }
}

void CarIdle::crasherExplosiv(bool playSoundExp) {
    if (!_boom) {
        _boom = true;
        eng::GameObject& car = gameObject();
        CarTools::crashSound(car, playSoundExp);
        // The burnt look goes on before the doors and wheels come off, because parts are looked up
        // by name under the car.
        if (CarSwicherCity* look = _carSwicher.get()) look->swichExplosiv(false);
        if (eng::ParticleSystem* smoke = _carSmoke.get()) eng::destroy(&smoke->gameObject());
        CarTools::hideWindows(car);
        for (const char* d : CarTools::kDoors) CarTools::detachDoor(car, d);
        for (const char* w : CarTools::kWheels) CarTools::detachWheel(car, w);
    }
    explosiv();
}

void CarIdle::explosiv() {
    if (_thisCarAlredyExplorer) return;
    _thisCarAlredyExplorer = true;
    eng::Vec3 centre = transform().position();
    if (eng::ParticleSystem* fx = _explosiv.get()) {
        // Moved out of the car, the effect stays behind when throwBody flings the body.
        fx->transform().setParent(transform().parent(), true);
        centre = fx->transform().position();
        fx->play();
    }
    CarTools::blast(gameObject(), centre, radiusExpl, _explosivPower, radiusExpl, _upWards, true);
    CarTools::throwBody(_rb.get(), _explosivPower * 80, radiusExpl, _upWards);
    CarTools::vibrate();
}

void CarIdle::crasherExplosivLater(float seconds) {
    if (_boom) return;
    startSequence(laterSequence(seconds));
}

eng::Task CarIdle::laterSequence(float seconds) {
    co_await eng::WaitSeconds(seconds);
    // If the car blew up during the wait, or several waits were started, the guards make this call
    // do nothing.
    crasherExplosiv(false);
}
