/*
 * Finds out what a shot or blasted object is by looking for a reaction component, and triggers
 * that reaction. The functions keep no state and differ mainly in where they look: on the object
 * itself, anywhere up its parents, or at a fixed number of levels above. That makes the layout of
 * the prefabs part of the contract. In the functions that answer a bool after a look-up here, true
 * means that the component was found and called, not that the call had an effect.
 */
#include "game/player/HitReactions.h"

#include "engine/core/Transform.h"

#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/WindowsCrash.h"
#include "game/props/Barrel_explosiv.h"
#include "game/props/BottleTrap.h"
#include "game/props/BrokenGlass.h"
#include "game/props/TrapsActivation.h"
#include "game/vehicles/CarCityBezier.h"
#include "game/vehicles/CarMeshSwisher.h"
#include "game/vehicles/CarTools.h"

// The component's address serves as the identity, so two colliders of one bandit, such as head and
// arm, give the same pointer.
const void* HitReactions::bandit(const eng::GameObject& go) {
    return go.getComponentInParent<BanditBase>();
}

const void* HitReactions::civil(const eng::GameObject& go) {
    return go.getComponentInParent<CivilBase>();
}

// Uses the same parent search as bandit(), so both agree on who was hit.
bool HitReactions::damageBandit(const eng::GameObject& go, const eng::RaycastHit& hit,
                                const eng::Vec3& gunPos, int damage, DamageFlags kind) {
    if (auto* b = go.getComponentInParent<BanditBase>()) {
        b->addDamage(hit, gunPos, damage, kind);
        return true;
    }
    return false;
}

bool HitReactions::damageCivil(const eng::GameObject& go, const eng::RaycastHit& hit,
                               const eng::Vec3& gunPos, int damage, DamageFlags kind) {
    if (auto* c = go.getComponentInParent<CivilBase>()) {
        c->addDamage(hit, gunPos, damage, kind);
        return true;
    }
    return false;
}

bool HitReactions::hitGlass(const eng::GameObject& go) {
    if (auto* g = go.getComponentInParent<BrokenGlass>()) {
        g->HitGlass();
        return true;
    }
    return false;
}

// Looks on the object itself only: a collider on a child of the bottle does not set it off.
bool HitReactions::bottle(eng::GameObject& go) {
    if (auto* b = go.getComponent<BottleTrap>()) {
        b->startEffect();
        return true;
    }
    return false;
}

bool HitReactions::barrel(eng::GameObject& go) {
    if (auto* b = go.getComponent<Barrel_explosiv>()) {
        b->startExolosiv();
        return true;
    }
    return false;
}

// The trap component must sit exactly two levels above the collider; a missing parent on the way
// counts as no trap.
bool HitReactions::trap(eng::GameObject& go) {
    eng::GameObject* parent = go.parentObject();
    eng::GameObject* grand = parent ? parent->parentObject() : nullptr;
    if (auto* t = grand ? grand->getComponent<TrapsActivation>() : nullptr) {
        t->activateTrap();
        return true;
    }
    return false;
}

bool HitReactions::window(eng::GameObject& go) {
    if (auto* w = go.getComponent<WindowsCrash>()) {
        w->crashed();
        return true;
    }
    return false;
}

// The car model must sit exactly three levels above the part. The collider's name is passed on, as
// it tells shotToCar which part was hit.
bool HitReactions::carPart(eng::GameObject& go) {
    eng::GameObject* p = go.parentObject();
    eng::GameObject* gp = p ? p->parentObject() : nullptr;
    eng::GameObject* ggp = gp ? gp->parentObject() : nullptr;
    if (auto* mesh = ggp ? ggp->getComponent<CarMeshSwisher>() : nullptr) {
        mesh->shotToCar(go.name());
        return true;
    }
    return false;
}

bool HitReactions::carShot(eng::GameObject& go, bool explosion) { return CarTools::shotToCar(go, explosion); }

bool HitReactions::cityCar(eng::GameObject& go) {
    if (auto* car = go.getComponent<CarCityBezier>()) {
        car->shot();
        return true;
    }
    return false;
}
