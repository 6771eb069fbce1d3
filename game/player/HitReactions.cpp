#include "game/player/HitReactions.h"

#include "engine/core/Transform.h"

#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/WindowsCrash.h"
#include "game/props/BrokenGlass.h"
#include "game/vehicles/CarBanditHelper.h"
#include "game/vehicles/CarCityBezier.h"
#include "game/vehicles/CarIdle.h"
#include "game/vehicles/CarMeshSwisher.h"

// Props of later levels (barrels, bottles, traps) are not in the game yet; a
// build without them simply has nothing of that kind to hit.
#if __has_include("game/props/BottleTrap.h")
#include "game/props/BottleTrap.h"
#define MARKSMAN_HAS_BOTTLE 1
#else
#define MARKSMAN_HAS_BOTTLE 0
#endif
#if __has_include("game/props/Barrel_explosiv.h")
#include "game/props/Barrel_explosiv.h"
#define MARKSMAN_HAS_BARREL 1
#else
#define MARKSMAN_HAS_BARREL 0
#endif
#if __has_include("game/props/TrapsActivation.h")
#include "game/props/TrapsActivation.h"
#define MARKSMAN_HAS_TRAPS 1
#else
#define MARKSMAN_HAS_TRAPS 0
#endif
const void* HitReactions::bandit(const eng::GameObject& go) {
    return go.getComponentInParent<BanditBase>();
}

const void* HitReactions::civil(const eng::GameObject& go) {
    return go.getComponentInParent<CivilBase>();
}

bool HitReactions::damageBandit(const eng::GameObject& go, const eng::RaycastHit& hit,
                                const eng::Vec3& gunPos, int damage,
                                bool isShotGun, bool isExplosiv,
                                bool isExplosivBullet, bool mainBullDrob) {
    if (auto* b = go.getComponentInParent<BanditBase>()) {
        b->addDamage(hit, gunPos, damage, isShotGun, isExplosiv, isExplosivBullet, mainBullDrob);
        return true;
    }
    return false;
}

bool HitReactions::damageCivil(const eng::GameObject& go, const eng::RaycastHit& hit,
                               const eng::Vec3& gunPos, int damage,
                               bool isShotGun, bool isExplosiv,
                               bool isExplosivBullet) {
    if (auto* c = go.getComponentInParent<CivilBase>()) {
        c->addDamage(hit, gunPos, damage, isShotGun, isExplosiv, isExplosivBullet);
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

bool HitReactions::bottle([[maybe_unused]] eng::GameObject& go) {
#if MARKSMAN_HAS_BOTTLE
    if (auto* b = go.getComponent<BottleTrap>()) {
        b->startEffect();
        return true;
    }
#endif
    return false;
}

bool HitReactions::barrel([[maybe_unused]] eng::GameObject& go) {
#if MARKSMAN_HAS_BARREL
    if (auto* b = go.getComponent<Barrel_explosiv>()) {
        b->startExolosiv();
        return true;
    }
#endif
    return false;
}

bool HitReactions::trap([[maybe_unused]] eng::GameObject& go) {
#if MARKSMAN_HAS_TRAPS
    eng::GameObject* parent = go.parentObject();
    eng::GameObject* grand = parent ? parent->parentObject() : nullptr;
    if (auto* t = grand ? grand->getComponent<TrapsActivation>() : nullptr) {
        t->activateTrap();
        return true;
    }
#endif
    return false;
}

bool HitReactions::window(eng::GameObject& go) {
    if (auto* w = go.getComponent<WindowsCrash>()) {
        w->crashed();
        return true;
    }
    return false;
}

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

bool HitReactions::carShot(eng::GameObject& go, bool explosion) {
    // A bullet asks the getaway car first, a splash the parked car.
    auto* helper = go.getComponentInParent<CarBanditHelper>();
    auto* idle = go.getComponentInParent<CarIdle>();
    if (explosion && idle) idle->shotToCar(go.name(), true);
    else if (helper) helper->shotToCar(go.name(), explosion);
    else if (idle) idle->shotToCar(go.name(), explosion);
    return helper || idle;
}

bool HitReactions::cityCar(eng::GameObject& go) {
    if (auto* car = go.getComponent<CarCityBezier>()) {
        car->shot();
        return true;
    }
    return false;
}
