/*
 * Turns hits, told apart by collider name, into a wrecked car or a lost front wheel. shotToCar
 * does the counting, crasherExplosiv swaps meshes and throws off parts, and explosiv ends it with
 * the blast. A chase car also passes wheel losses and the explosion on to the CarForCity_v2 beside
 * it. _isCrashed ends the counting of hits and _wrecked guards the stripping; a lost wheel sets
 * only the first, so such a car can still be wrecked through crasherExplosiv.
 */
#include "game/vehicles/CarMeshSwisher.h"

#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/CarDriver.h"
#include "game/vehicles/CarForCity_v2.h"
#include "game/vehicles/CarSwicherCity.h"
#include "game/vehicles/CarTools.h"
#include "game/vehicles/EnemyConteiner.h"

ENG_COMPONENT(CarMeshSwisher) {
    t.field("shotCountToExplosiv", &CarMeshSwisher::shotCountToExplosiv);
    t.field("shotCountToWheel", &CarMeshSwisher::shotCountToWheel);
    t.field("explosivPower", &CarMeshSwisher::explosivPower);
    t.field("upWards", &CarMeshSwisher::upWards);
    t.field("crash", &CarMeshSwisher::crash);
    t.field("mat", &CarMeshSwisher::mat);
    t.field("crashDors", &CarMeshSwisher::crashDors);
    t.field("crashWhile", &CarMeshSwisher::crashWhile);
    t.method("crasherExplosiv", &CarMeshSwisher::crasherExplosiv);
    t.method("explosiv", &CarMeshSwisher::explosiv);
}

void CarMeshSwisher::awake() {
    _leftWheelInner = shotCountToWheel;
    _rightWheelInner = shotCountToWheel;
    _mainCarRB = getComponent<eng::Rigidbody>();
    // The object's name decides the kind of car, so renaming the object changes which hits count
    // and which meshes the wreck gets.
    if (CarTools::contains(gameObject().name(), "race")) {
        _isRace = true;
        _cfc_v2 = getComponent<CarForCity_v2>();
    }
    _shotCountToExplosivStart = shotCountToExplosiv;
    if (eng::GameObject* smoke = eng::Content::child(gameObject(), "Car_race_smoke", eng::Content::optional)) _carSmoke = smoke->getComponent<eng::ParticleSystem>();
}

void CarMeshSwisher::update() { _damageAdd = false; }

void CarMeshSwisher::shotToCar(const std::string& nameCollider) {
    if (_isCrashed || _damageAdd) return;
    _damageAdd = true;
    // On other cars a hit on any collider counts against the body. On a chase car a name that
    // matches no branch counts for nothing, yet still uses up this frame's hit.
    if (nameCollider == "motor" || !_isRace) {
        if (--shotCountToExplosiv <= 0) {
            crasherExplosiv(true);
            // Only a wreck caused by shots gets this throw. With a power of 150 it is an impulse
            // of 4500, on top of the 1200 asked for in explosiv.
            if (eng::Rigidbody* body = _mainCarRB.get()) {
                CarTools::destroyColliders(gameObject(), {"right", "left"});
                body->isKinematic = false;
                body->addExplosionForce(explosivPower * 30, transform().position(), 3, upWards, eng::ForceMode::Impulse);
            }
        } else if (shotCountToExplosiv <= int(float(_shotCountToExplosivStart) * 0.66f)) {
            // With a count of 10 the limit is int(6.6) = 6, so smoke starts on the fourth hit.
            if (eng::ParticleSystem* smoke = _carSmoke.get(); smoke && !smoke->isPlaying()) smoke->play();
        }
    } else if (nameCollider == "leftWheel") {
        if (--_leftWheelInner <= 0) {
            // From here on no hit counts any more, not even on the motor.
            _isCrashed = true;
            if (CarForCity_v2* car = _cfc_v2.get()) car->leftWhellExplosiv();
        }
    } else if (nameCollider == "rightWheel") {
        if (--_rightWheelInner <= 0) {
            _isCrashed = true;
            if (CarForCity_v2* car = _cfc_v2.get()) car->rightWhellExplosiv();
        }
    }
}

void CarMeshSwisher::crasherExplosiv(bool playSoundExp) {
    eng::GameObject& car = gameObject();
    if (!_wrecked) {
        _wrecked = true;
        CarTools::crashSound(car, playSoundExp);
        if (eng::ParticleSystem* smoke = _carSmoke.get()) eng::destroy(&smoke->gameObject());
        _isCrashed = true;
        CarTools::destroyColliders(car, {"left", "right"});
        if (auto* seats = getComponent<EnemyConteiner>()) seats->boom();
        if (eng::GameObject* body = eng::Content::child(car, "body")) {
            if (auto* r = body->getComponent<eng::MeshRenderer>()) {
                if (crash) r->mesh = crash;
                if (mat) r->setSharedMaterial(mat);
            }
            if (auto* f = body->getComponent<eng::MeshFilter>(); f && crash) f->mesh = crash;
        }
        CarTools::hideWindows(car);
        if (_isRace)
            if (CarForCity_v2* v2 = _cfc_v2.get())
                if (CarSwicherCity* look = v2->CarSwicher()) look->swichExplosiv(true);
        // The length of the list acts as a switch: with fewer than two entries all doors stay on,
        // and from three entries the back doors come off too, though they wear entry 1.
        if (crashDors.size() > 1) {
            // A chase car keeps its own door shapes under the burnt paint.
            auto doorMesh = [&](size_t i) { return _isRace ? nullptr : crashDors[i]; };
            CarTools::detachDoor(car, "door_L", doorMesh(0), mat);
            CarTools::detachDoor(car, "door_R", doorMesh(1), mat);
            if (crashDors.size() > 2) {
                CarTools::detachDoor(car, "door_LB", doorMesh(1), mat);
                CarTools::detachDoor(car, "door_RB", doorMesh(1), mat);
            }
        }
        // An empty list leaves the wheels on and CarDriver running. Otherwise all four come off
        // even if the list is shorter, since a null mesh lets a wheel keep its own.
        if (!crashWhile.empty()) {
            if (auto* driver = getComponent<CarDriver>()) {
                driver->stop();
                driver->setEnabled(false);
            }
            for (size_t i = 0; i < 4; ++i) {
                std::shared_ptr<eng::Mesh> m = (!_isRace && i < crashWhile.size()) ? crashWhile[i] : nullptr;
                CarTools::detachWheel(car, CarTools::kWheels[i], m, mat);
            }
            if (eng::GameObject* fl = eng::Content::child(car, "FL", eng::Content::optional)) {
                fl->setActive(false);
                for (const char* n : {"FR", "RL", "RR"})
                    if (eng::GameObject* g = eng::Content::child(car, n, eng::Content::optional)) g->setActive(false);
            }
        }
    }
    // This part lies outside the _wrecked guard and runs on every call.
    if (_isRace)
        if (CarForCity_v2* v2 = _cfc_v2.get()) v2->boom(explosivPower, upWards);
    explosiv();
}

// People and barrels are sought within 4 units, while the push is given a radius of 3. Passing
// false for carsToo leaves windows and neighbouring cars alone. The car's own body is pushed from
// a point off its centre, along world axes.
void CarMeshSwisher::explosiv() {
    const eng::Vec3 centre = transform().position();
    CarTools::blast(gameObject(), centre, 4, explosivPower, 3, upWards, false);
    if (eng::Rigidbody* body = _mainCarRB.get())
        body->addExplosionForce(explosivPower * 8, centre + eng::Vec3(-2, 1, 0), 3, upWards, eng::ForceMode::Impulse);
    CarTools::vibrate();
}
