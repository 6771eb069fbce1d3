#include "game/ui/level/ButtonToShotUI.h"

#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/GameControll.h"

ENG_COMPONENT(ButtonToShotUI) {}

void ButtonToShotUI::onPointerDown(eng::PointerEventData&) {
    GameControll* gc = GameControll::gameControll.get();
    if (gc && gc->pause) return;
    eng::GameObject* cam = eng::Content::findWithTag(&gameObject(), "MainCamera");
    if (!cam) return;
    // The cameras register these by name; a level has one or the other.
    const bool gun = gc && gc->isTommyGanLevel;
    if (!eng::sendMessage(*cam, gun ? "toShot" : "gunGoToShot"))
        eng::Debug::logWarning("ButtonToShotUI: the main camera takes no shot");
}
