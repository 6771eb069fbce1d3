/*
 * Makes a short-lived object climb by a fixed step every frame until its timed destruction.
 */
#include "game/ui/level/TextDamageUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameControll.h"

ENG_COMPONENT(TextDamageUI) {}

void TextDamageUI::start() {
    GameControll* gc = GameControll::gameControll.get();
    if (gc && gc->HideUIDebug()) gameObject().setActive(false);
    eng::destroy(&gameObject(), LifeSeconds);
}

void TextDamageUI::update() {
    eng::Transform& t = transform();
    // The step is not scaled by elapsed time: 100 frames raise it by 1 unit.
    t.setPosition(t.position() + eng::Vec3(0, RisePerFrame, 0));
}
