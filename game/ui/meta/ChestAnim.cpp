/*
 * Handles the end of an intro animation by telling the chest room to start, then freezes the
 * animator by setting its speed to 0.
 */
#include "game/ui/meta/ChestAnim.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/ui/meta/ChestRoomController.h"

ENG_COMPONENT(ChestAnim) { t.method("animEnd", &ChestAnim::animEnd); }

void ChestAnim::animEnd() {
    if (ChestRoomController* room = ChestRoomController::chestRoomController.get()) room->setStart();
    if (auto* anim = gameObject().getComponent<eng::Animator>()) anim->speed = 0;
}
