/*
 * Kills the bandits a falling load meets, whether by trigger or by collision; both end in touch.
 * Meanwhile fixedUpdate watches the height and, once, destroys colliderTrigger when the load is
 * low enough.
 */
#include "game/props/KillEnemy.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/BanditBase.h"

ENG_COMPONENT(KillEnemy) {
    t.field("colliderTrigger", &KillEnemy::colliderTrigger);
    t.field("_offColliderDistance", &KillEnemy::_offColliderDistance);
    t.field("_start", &KillEnemy::_start);
}

void KillEnemy::awake() { _rb = getComponent<eng::Rigidbody>(); }

void KillEnemy::onCollisionEnter(const eng::Collision& c) {
    if (eng::Collider* other = c.collider.get()) touch(*other);
}

void KillEnemy::touch(eng::Collider& other) {
    if (!other.compareTag("Human")) return;
    if (auto* bandit = other.getComponentInParent<BanditBase>()) bandit->addDamageExplosuv(false);
    // A load still held kinematic is handed over to physics at its first contact with a human.
    if (eng::Rigidbody* rb = _rb.get(); rb && rb->isKinematic) rb->isKinematic = false;
}

void KillEnemy::fixedUpdate() {
    if (_start) return;
    // This is world height, not distance to the ground, so the limit has to suit the street's own
    // level.
    if (transform().position().y >= _offColliderDistance) return;
    _start = true;
    if (eng::Collider* c = colliderTrigger.get()) eng::destroy(c);
}
