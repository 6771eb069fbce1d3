/*
 * Shows a won weapon part and flies it across the screen to its place in the weapon picture.
 * Animation events drive it: setPartWeapon() selects the picture and stores the target, and
 * partAnimStop() then freezes the animator and starts fly(). When the flight ends, fly() lets the
 * animation run on, shows the target part and tells the room that the part has landed.
 */
#include "game/ui/meta/ChestPartWeaponPopup.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/meta/ChestRoomController.h"
#include "game/ui/meta/ChestRoomSetting.h"

ENG_COMPONENT(ChestPartWeaponPopup) {
    t.method("setPartWeapon", &ChestPartWeaponPopup::setPartWeapon);
    t.method("partAnimStop", &ChestPartWeaponPopup::partAnimStop);
    t.method("endAnim", &ChestPartWeaponPopup::endAnim);
}

void ChestPartWeaponPopup::awake() {
    _chestRoom = ChestRoomController::chestRoomController.get();
    _anim = gameObject().getComponent<eng::Animator>();
    _popapOpen = eng::GameObject::find("POPAP_weapon");
}

void ChestPartWeaponPopup::setPartWeapon() {
    ChestRoomController* room = _chestRoom.get();
    // Weapons count from 0 in the room but from 1 in the object names: weapon 0 with part 3 shows
    // "e_1" and its child "p3".
    if (!room) return;
    // The part was recorded with the key that paid for it; this shows it.
    const std::string weapon = "e_" + std::to_string(room->CurrWeapon() + 1);
    const std::string part = "p" + std::to_string(room->partOnShow());
    eng::GameObject* parts = gameObject().findChild("PARTS/Parts");
    if (parts) {
        for (eng::Transform* w : parts->transform().children()) {
            w->gameObject().setActive(w->gameObject().name() == weapon);
            for (eng::Transform* p : w->children()) p->gameObject().setActive(p->gameObject().name() == part);
        }
        _partWeapon = parts->findChild(weapon + "/" + part);
    }
    _targetPart = room->weaponPart(room->CurrWeapon(), room->partOnShow());
}

void ChestPartWeaponPopup::partAnimStop() {
    // A repeated event during a flight would start a second one moving the same popup.
    if (_flying) return;
    _flying = true;
    // Holds the animation, and with it the events that follow, until fly() sets the speed back to
    // 1.
    if (_anim) _anim->speed = 0;
    startSequence(fly());
}

eng::Task ChestPartWeaponPopup::fly() {
    ChestRoomSetting* setting = ChestRoomSetting::chestRoomSetting.get();
    const float duration = setting ? setting->timeTween : 2.0f;
    auto* rt = dynamic_cast<eng::RectTransform*>(&transform());
    eng::GameObject* target = _targetPart.get();
    auto* targetRt = target ? dynamic_cast<eng::RectTransform*>(&target->transform()) : nullptr;
    if (rt && targetRt) {
        const eng::Vec2 from = rt->screenPosition();
        for (float t = 0; t < duration; t += eng::Time::deltaTime()) {
            // With a duration of 2 and t at 0.5, u is 0.25, which the curve may then reshape. A
            // duration of 0 never enters the loop, so nothing is divided by it.
            float u = std::clamp(t / duration, 0.0f, 1.0f);
            if (setting && !setting->tweenWeaponPart.keys().empty()) u = setting->tweenWeaponPart.evaluate(u);
            // The start point is fixed but the target's position is read each frame, so the part
            // follows a picture that moves. _targetPart is checked first because targetRt is a
            // plain pointer into that object.
            if (_targetPart) rt->setScreenPosition(glm::mix(from, targetRt->screenPosition(), u));
            co_await eng::NextFrame();
        }
    } else {
        // With nothing to fly, the same time still passes, so the room hears of the landing no
        // earlier than usual.
        co_await eng::WaitSeconds(duration);
    }
    if (_anim) _anim->speed = 1;
    _flying = false;
    // The part in the picture appears before partLanded(), so it is already in place when the room
    // reacts.
    if (_targetPart) _targetPart->setActive(true);
    if (ChestRoomController* room = _chestRoom.get()) room->partLanded();
}

void ChestPartWeaponPopup::endAnim() { gameObject().setActive(false); }
