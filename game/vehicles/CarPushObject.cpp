#include "game/vehicles/CarPushObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/props/PushedMy.h"

ENG_COMPONENT(CarPushObject) {}

void CarPushObject::onCollisionEnter(const eng::Collision& collision) { pushFrom(collision.gameObject.get()); }

void CarPushObject::onTriggerEnter(eng::Collider& other) { pushFrom(&other.gameObject()); }

void CarPushObject::pushFrom(eng::GameObject* touched) {
    if (!touched) return;
    // The prop's collider may sit on a child of the object that carries it.
    if (auto* prop = touched->getComponentInParent<PushedMy>()) prop->push();
}
