/*
 * Kills bandits that touch an armed zone, then removes the zone. Trigger and collision events all
 * lead to touch, which ignores them until _start is set. The stay events matter because someone
 * already inside gives no new enter event when the zone is armed.
 */
#include "game/props/KillBoxCollider.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/actors/BanditBase.h"

ENG_COMPONENT(KillBoxCollider) {
    t.field("destroyTime", &KillBoxCollider::destroyTime);
    t.field("_start", &KillBoxCollider::_start);
    t.method("activation", &KillBoxCollider::activation);
}

void KillBoxCollider::activation() { _start = true; }

void KillBoxCollider::onCollisionEnter(const eng::Collision& c) {
    if (eng::Collider* other = c.collider.get()) touch(*other);
}

void KillBoxCollider::onCollisionStay(const eng::Collision& c) {
    if (eng::Collider* other = c.collider.get()) touch(*other);
}

void KillBoxCollider::touch(eng::Collider& other) {
    if (!_start) return;
    if (other.compareTag("Human"))
        if (auto* bandit = other.getComponentInParent<BanditBase>()) bandit->addDamageExplosuv(false);
    // Contact with something other than a human starts this timer too; the flag stops later
    // contacts from scheduling it again.
    if (!_destroyScheduled) {
        _destroyScheduled = true;
        eng::destroy(&gameObject(), destroyTime);
    }
}
