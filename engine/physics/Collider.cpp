/*
 * Common part of the colliders: it registers them with the physics world while enabled and tells
 * that world when their place in the hierarchy changes. Shapes come from the derived classes.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

ENG_COMPONENT(Collider) { t.field("isTrigger", &Collider::isTrigger); }

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
    if (state_->world) state_->world->remove(*this);
}

// If the body found is inactive the answer is null; the search does not go on to another one
// higher up.
Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* b = getComponentInParent<Rigidbody>();
    return b && b->isActiveAndEnabled() ? b : nullptr;
}

Vec3 Collider::worldCenter() const { return transform().transformPoint(localOffset()); }

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->add(*this);
}

void Collider::onDisable() {
    if (state_->world) state_->world->remove(*this);
}

void Collider::onDestroy() { onDisable(); }

void Collider::onTransformParentChanged() {
    // A new parent may mean a different body.
    if (state_->world) state_->world->structureChanged();
}

}  // namespace eng
