#include "game/ui/meta/ChestRoomBtnAmin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/ui/meta/ChestRoomController.h"

ENG_COMPONENT(ChestRoomBtnAmin) {
    t.method("bntAmin_1", &ChestRoomBtnAmin::bntAmin_1);
    t.method("bntAmin_2", &ChestRoomBtnAmin::bntAmin_2);
    t.method("bntAmin_3", &ChestRoomBtnAmin::bntAmin_3);
    t.method("bntAmin_4", &ChestRoomBtnAmin::bntAmin_4);
    t.method("bntAmin_5", &ChestRoomBtnAmin::bntAmin_5);
}

void ChestRoomBtnAmin::awake() {
    _anim = gameObject().getComponent<eng::Animator>();
    _chestRoom = ChestRoomController::chestRoomController.get();
}

void ChestRoomBtnAmin::checkBtnOpen(bool isPart) {
    ChestRoomController* room = _chestRoom.get();
    if (!room || room->getKey() > 0) return;
    // The weapon just completed: the bar waits for its popup.
    if (room->isFlyPart() && room->CurrWeaponOpen() > 5 && !(room->CurrWeaponOpen() == 6 && isPart)) return;
    if (!_anim) return;
    if (!_isStart) {
        _isStart = true;
        _anim->speed = 1;
        _anim->play("Chest_buttons");
    } else if (_buyKeysAds) {
        _buyKeysAds = false;
        _anim->speed = 1;
        _anim->play("Chest_buttons_next");
    }
    if (_eventIdStop == 2) {
        _eventIdStop = 0;
        _anim->speed = 1;
    }
}

void ChestRoomBtnAmin::pause(int eventId) {
    _eventIdStop = eventId;
    if (_anim) _anim->speed = 0;
}

void ChestRoomBtnAmin::showButtons(bool on) {
    ChestRoomController* room = _chestRoom.get();
    if (eng::GameObject* ad = gameObject().findChild("AD_keys_Button")) ad->setActive(on && room && room->isFreePick());
    if (eng::GameObject* next = gameObject().findChild("Next_Button")) next->setActive(on);
}

void ChestRoomBtnAmin::bntAmin_1() {
    if (ChestRoomController* room = _chestRoom.get()) room->canTabBtnAds = false;
}

void ChestRoomBtnAmin::bntAmin_2() {
    ChestRoomController* room = _chestRoom.get();
    if (room && room->isFlyPart()) pause(2);
}

void ChestRoomBtnAmin::bntAmin_3() {
    showButtons(true);
    if (ChestRoomController* room = _chestRoom.get()) room->canTabBtnAds = true;
    pause(3);
}

void ChestRoomBtnAmin::bntAmin_4() {
    if (ChestRoomController* room = _chestRoom.get()) room->canTabBtnAds = false;
    pause(4);
}

void ChestRoomBtnAmin::bntAmin_5() {
    showButtons(true);
    if (ChestRoomController* room = _chestRoom.get()) room->canTabBtnAds = true;
    pause(5);
}

void ChestRoomBtnAmin::setPaidKey() {
    _eventIdStop = 6;
    // The new keys are for chests; the bar takes taps again when they are spent.
    if (ChestRoomController* room = _chestRoom.get()) room->canTabBtnAds = false;
    if (_anim) _anim->speed = 1;
    startSequence(stopNextFrame());
}

eng::Task ChestRoomBtnAmin::stopNextFrame() {
    co_await eng::NextFrame();
    if (_anim) _anim->speed = 0;
    _buyKeysAds = true;
    if (eng::GameObject* keys = gameObject().findChild("Keys")) keys->transform().setLocalScale(eng::Vec3(1));
    showButtons(false);
}
