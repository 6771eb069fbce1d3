/*
 * Holds the state shared by cameras that turn a parent rig. Set-up runs from awake or start and
 * takes limits, field of view and hero from the session objects; the hero-changed event then
 * refreshes the hero reference until onDestroy unsubscribes.
 */
#include "game/player/CameraRig.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/player/HeroController.h"

HeroController* CameraRig::hero() const { return _hero.get(); }

void CameraRig::awake() {
    // The level controller may come after the camera in the scene; then set-up waits for start.
    if (GameControll::gameControll) setUp();
}

void CameraRig::start() {
    if (!_setUpDone) setUp();
}

void CameraRig::setUpRig() {
    // A setUp override that skips setUpRig would leave this false, and lookHeld would freeze the
    // view.
    _setUpDone = true;
    _setting = GameSetting::gameSetting.get();
    _camMain = getComponent<eng::Camera>();
    _gc = GameControll::gameControll.get();
    eng::Transform* rig = transform().parent();
    // Without a parent the camera's own object is turned.
    _operator = rig ? &rig->gameObject() : &gameObject();
    if (GameSetting* s = _setting.get()) {
        _limitTOP = s->limitTOP;
        _limitDOWN = s->limitDOWN;
        _limitRIGHT = s->limitRIGHT;
        _limitLEFT = s->limitLEFT;
    }
    _fovOut = _camMain ? _camMain->fieldOfView : 60.0f;
    if (GameControll* gc = _gc.get()) {
        _hero = dynamic_cast<HeroController*>(gc->hero.get());
        gc->OnHeroChenchedEvent.add(this, &CameraRig::followHero);
        _subscribed = true;
    }
}

void CameraRig::onDestroy() {
    if (_subscribed)
        if (GameControll* gc = _gc.get()) gc->OnHeroChenchedEvent.remove(this, &CameraRig::followHero);
}

void CameraRig::followHero() { heroChench(); }

void CameraRig::heroChench() {
    if (GameControll* gc = _gc.get()) _hero = dynamic_cast<HeroController*>(gc->hero.get());
}

bool CameraRig::lookHeld() const {
    // Before set-up _operator is still empty, so the view counts as held.
    if (!_setUpDone) return true;
    if (GameControll* gc = _gc.get(); gc && gc->pause) return true;
    return _stopDrag || heroDead();
}

bool CameraRig::fingerDown() const { return eng::Input::touchCount() > 0; }

bool CameraRig::heroDead() const {
    HeroController* h = _hero.get();
    // A missing hero counts as alive.
    return h && h->HeroDead();
}
