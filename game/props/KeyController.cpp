/*
 * Flies a key from in front of the camera to its HUD slot and has GameControll count it. awake
 * raises keyIsFly; start finds the slot and the key's parts, hangs the object on the camera and
 * starts the growth; fixedUpdate waits that out, then moves the key until it is close enough for
 * arrive. _counted lets arrive act only once and tells onDestroy whether keyIsFly still has to be
 * lowered.
 */
#include "game/props/KeyController.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameControll.h"
#include "game/ui/level/CanvasForEffect.h"

ENG_COMPONENT(KeyController) {
    t.field("tweenScale", &KeyController::tweenScale);
    t.field("scale", &KeyController::scale);
    t.field("timeScale", &KeyController::timeScale);
    t.field("rotationAngel", &KeyController::rotationAngel);
    t.field("moveInner", &KeyController::moveInner);
    t.field("moveInnerSpeed", &KeyController::moveInnerSpeed);
    t.field("distanceEnd", &KeyController::distanceEnd);
}

namespace {

// The HUD's effect canvas, where the flying key lands.
eng::GameObject* effectCanvas() {
    CanvasForEffect* canvas = CanvasForEffect::canvasForEffect.get();
    return canvas ? &canvas->gameObject() : nullptr;
}

}  // namespace

void KeyController::awake() {
    // Raised here rather than in start, so the win window is held from the moment the key awakes.
    if (GameControll* gc = GameControll::gameControll.get()) gc->keyIsFly = true;
}

void KeyController::start() {
    _camera = eng::Camera::main();
    _sequence = eng::Tweens::sequence();
    if (eng::GameObject* canvas = effectCanvas())
        if (eng::GameObject* slot = eng::Content::child(*canvas, "KEYS_UI/KeyCont/helper")) {
            _containerEnd = &slot->transform();
            // Kept because slotInKeySpace takes the marker away from this parent and must put it
            // back.
            _parentEnd = slot->transform().parent();
        }
    // Both parts are looked up before the slot check, because arrive uses them even when there is
    // no flight.
    _endEffect = eng::Content::child(gameObject(), "Key_Explo");
    _key = eng::Content::child(gameObject(), "Key");
    if (eng::Camera* cam = _camera.get()) {
        transform().setParent(&cam->transform(), false);
        transform().setLocalPosition(eng::Vec3(0, 0, 1));
        transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
    }
    transform().setLocalScale(eng::Vec3(1));

    if (!_containerEnd) {
        // Without the HUD there is nowhere to fly: count the key at once rather than lose it.
        eng::Debug::logWarning("KeyController: no key slot 'KEYS_UI/KeyCont/helper'; the key is counted at once");
        arrive();
        return;
    }
    // The flight waits as long as the growth takes, as both run for timeScale seconds.
    _timeToStartTween = timeScale;
    if (eng::GameObject* model = _key.get()) {
        model->transform().setLocalScale(eng::Vec3(0));
        auto grow = eng::Tweens::scale(model->transform(), scale, timeScale);
        if (!tweenScale.keys().empty()) grow->setEase(tweenScale);
        grow->setLink(model);
        _sequence->append(grow);
    }
    _start = true;
}

eng::Vec3 KeyController::slotInKeySpace() {
    eng::Transform* marker = _containerEnd.get();
    if (!marker) return transform().localPosition();
    // The hierarchy does the conversion: hung under the key's parent with its world place kept,
    // the marker has the wanted point as its local position. It goes back within the same call,
    // and the work is repeated each step because camera and canvas may move.
    marker->setParent(transform().parent(), true);
    localWorldPoint = marker->localPosition();
    marker->setParent(_parentEnd.get(), true);
    return localWorldPoint;
}

void KeyController::fixedUpdate() {
    if (!_start || _end) return;
    if (eng::GameObject* model = _key.get()) {
        eng::Transform& m = model->transform();
        // Multiplied on the right, so each turn is about the key's own axis as left by the turn
        // before. The angles apply per fixed step, not per second.
        m.setLocalRotation(m.localRotation() * eng::math::angleAxis(rotationAngel.x, {1, 0, 0}));
        m.setLocalRotation(m.localRotation() * eng::math::angleAxis(rotationAngel.y, {0, 1, 0}));
        m.setLocalRotation(m.localRotation() * eng::math::angleAxis(rotationAngel.z, {0, 0, 1}));
    }
    const float dt = eng::Time::fixedDeltaTime();
    if (_timeToStartTween > 0) {
        _timeToStartTween -= dt;
        return;
    }
    eng::Vec3 target = slotInKeySpace();
    eng::Vec3 at = transform().localPosition();
    // Covers a share of the remaining way, and the share grows each step. With the default values
    // and a step of 0.02 s it is 0.05 * 0.02 = 0.001 at first, then 1.15 * 0.02 = 0.023. The clamp
    // at 1 makes a large share land on the slot instead of flying past it.
    transform().setLocalPosition(at + (target - at) * std::clamp(moveInner * dt, 0.0f, 1.0f));
    moveInner += moveInnerSpeed;
    if (glm::length(target - transform().localPosition()) < distanceEnd) arrive();
}

void KeyController::arrive() {
    if (_counted) return;
    _counted = true;
    GameControll* gc = GameControll::gameControll.get();
    // Counted before keyIsFly is lowered, so the key is already in the tally when the win window
    // may open.
    if (gc) gc->setKey();
    if (eng::GameObject* effect = _endEffect.get()) effect->setActive(true);
    if (eng::GameObject* model = _key.get()) model->setActive(false);
    _end = true;
    if (gc) gc->keyIsFly = false;
    // The end effect is a child of this object, so the object stays two more seconds to let it
    // show.
    eng::destroy(&gameObject(), 2.0f);
}

void KeyController::onDestroy() {
    if (_sequence) _sequence->kill();
    // A key destroyed in flight (scene change) must not hold the win window.
    if (!_counted)
        if (GameControll* gc = GameControll::gameControll.get()) gc->keyIsFly = false;
}
