/*
 * Throws the prop once with an explosion force centred _forceVector away from it, in world axes;
 * later calls do nothing.
 */
#include "game/props/PushedMy.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

ENG_COMPONENT(PushedMy) {
    t.field("forceVal", &PushedMy::forceVal);
    t.field("_forceVector", &PushedMy::_forceVector);
    t.field("_pushed", &PushedMy::_pushed);
    t.method("push", &PushedMy::push);
}

void PushedMy::push() {
    if (_pushed) return;
    _pushed = true;
    // Scaled by mass so that heavy and light props gain the same speed: 600 at mass 1, 1200 at
    // mass 2.
    if (auto* body = getComponent<eng::Rigidbody>())
        body->addExplosionForce(forceVal * body->mass, transform().position() + _forceVector, 5.0f, 1.0f,
                                eng::ForceMode::Force);
}
