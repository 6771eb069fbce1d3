#include "game/ui/level/ButtonToShotUI.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/GameControll.h"
#include "game/player/CameraControll.h"
#include "game/player/CameraControllFPS.h"

ENG_COMPONENT(ButtonToShotUI) {}

void ButtonToShotUI::onPointerDown(eng::PointerEventData&) {
    GameControll* gc = GameControll::gameControll.get();
    if (gc && gc->pause) return;
    eng::GameObject* cam = eng::GameObject::findWithTag("MainCamera");
    if (!cam) return;
    // A level has one camera or the other.
    if (gc && gc->isTommyGanLevel) {
        if (auto* gun = cam->getComponent<CameraControllFPS>()) return gun->toShot();
    } else if (auto* rifle = cam->getComponent<CameraControll>()) {
        return rifle->gunGoToShot();
    }
    eng::Debug::logWarning("ButtonToShotUI: the main camera takes no shot");
}
