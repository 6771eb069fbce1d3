/*
 * Flips isTrigger on the colliders found from this object down: Disablebox turns them into
 * triggers, as awake does at once, and Enablebox makes them solid. Both go through setTriggers.
 */
#include "game/props/BoxColliderController.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

ENG_COMPONENT(BoxColliderController) {
    t.method("Disablebox", &BoxColliderController::Disablebox);
    t.method("Enablebox", &BoxColliderController::Enablebox);
}

void BoxColliderController::Disablebox() { setTriggers(true); }
void BoxColliderController::Enablebox() { setTriggers(false); }

void BoxColliderController::setTriggers(bool trigger) {
    for (eng::Collider* c : getComponentsInChildren<eng::Collider>(true)) c->isTrigger = trigger;
}
