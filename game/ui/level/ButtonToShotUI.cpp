/*
 * Turns a press into shotButton on the main camera's SessionCamera whose first-person flag matches
 * the level's isTommyGanLevel. Presses are dropped while the game is paused.
 */
#include "game/ui/level/ButtonToShotUI.h"

#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/GameControll.h"
#include "game/core/SessionCamera.h"

ENG_COMPONENT(ButtonToShotUI) {}

void ButtonToShotUI::onPointerDown(eng::PointerEventData&) {
    // May be null: the press then still counts, and gun becomes false, which picks a camera that
    // is not first-person.
    GameControll* gc = GameControll::gameControll.get();
    if (gc && gc->pause) return;
    eng::GameObject* cam = eng::Content::findWithTag(&gameObject(), "MainCamera");
    if (!cam) return;
    // A level has the sniper camera or the gun camera; the level says which.
    const bool gun = gc && gc->isTommyGanLevel;
    bool taken = false;
    for (SessionCamera* c : cam->getComponents<SessionCamera>())
        if (c->isFirstPersonCamera() == gun) {
            c->shotButton();
            taken = true;
        }
    if (!taken) eng::Debug::logWarning("ButtonToShotUI: the main camera takes no shot");
}
