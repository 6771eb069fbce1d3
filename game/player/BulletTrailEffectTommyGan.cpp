/*
 * Moves a reusable tracer by a fixed distance on each physics step: setVector shows it and starts
 * the count in _innet, and stop hides it when the count runs out.
 */
#include "game/player/BulletTrailEffectTommyGan.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/GameControll.h"
#include "game/player/HeroController.h"

ENG_COMPONENT(BulletTrailEffectTommyGan) {}

namespace {
constexpr int kFlightSteps = 120;
}

void BulletTrailEffectTommyGan::awake() {
    _camMain = eng::Camera::main();
    _gc = GameControll::gameControll.get();
    if (GameControll* gc = _gc.get()) _hero = dynamic_cast<HeroController*>(gc->hero.get());
    _trail = getComponent<eng::TrailRenderer>();
}

void BulletTrailEffectTommyGan::setVector(const eng::Vec3& vec) {
    _direction = vec;
    _start = true;
    _innet = kFlightSteps;
    gameObject().setActive(true);
    // Without this the ribbon could stretch from the end of the last flight to the new start.
    if (eng::TrailRenderer* trail = _trail.get()) trail->clear();
}

void BulletTrailEffectTommyGan::fixedUpdate() {
    if (!_start) return;
    // Two units a step over 120 steps carry the tracer 240 units before stop.
    transform().translate(transform().forward() * _speed, eng::Space::World);
    if (--_innet <= 0) stop();
}

void BulletTrailEffectTommyGan::stop() {
    _innet = kFlightSteps;
    _start = false;
    gameObject().setActive(false);
}
