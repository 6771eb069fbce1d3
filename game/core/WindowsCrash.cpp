/*
 * Counts hits down in crashed and, once none are left to absorb, turns the pane into its broken
 * form. crashedDrive takes the same path but skips the count.
 */
#include "game/core/WindowsCrash.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

ENG_COMPONENT(WindowsCrash) {
    t.field("crask", &WindowsCrash::crask);
    t.field("effect", &WindowsCrash::effect);
    t.field("countToCrash", &WindowsCrash::countToCrash);
    t.method("crashed", &WindowsCrash::crashed);
    t.method("crashedDrive", &WindowsCrash::crashedDrive);
}

void WindowsCrash::crashed() {
    // With countToCrash at 2, two calls only lower the count and the third breaks the pane; at 0
    // the first call does.
    if (countToCrash > 0) {
        --countToCrash;
        return;
    }
    _crashed = true;
    if (auto* filter = getComponent<eng::MeshFilter>()) filter->mesh = crask;
    if (auto* renderer = getComponent<eng::MeshRenderer>()) renderer->mesh = crask;
    if (auto* body = getComponent<eng::Rigidbody>()) eng::destroyImmediate(body);
    if (auto* collider = getComponent<eng::MeshCollider>()) eng::destroyImmediate(collider);
    if (effect) {
        // The effect hangs on the pane's parent, not on the pane, and is then moved to the pane's
        // position.
        eng::GameObject* fx = eng::instantiate(*effect, transform().parent());
        fx->transform().setPosition(transform().position());
        if (auto* ps = fx->getComponentInChildren<eng::ParticleSystem>()) ps->play();
        eng::destroy(fx, 1.5f);
    }
}

void WindowsCrash::crashedDrive() {
    countToCrash = 0;
    crashed();
}
