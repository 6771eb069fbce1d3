#pragma once
// How the things a hero shot can meet react to it: people, glass, bottles,
// barrels, traps, windows and cars. Each answers false when the object
// carries no such reaction, so callers can walk their dispatch in order.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "game/actors/DamageFlags.h"

class HitReactions {
public:
    // The character the collider belongs to (a BanditBase or a CivilBase in
    // its parents), as an identity for "already hurt"; nullptr when none.
    static const void* bandit(const eng::GameObject& go);
    static const void* civil(const eng::GameObject& go);

    static bool damageBandit(const eng::GameObject& go, const eng::RaycastHit& hit, const eng::Vec3& gunPos,
                             int damage, DamageFlags kind = {});
    static bool damageCivil(const eng::GameObject& go, const eng::RaycastHit& hit, const eng::Vec3& gunPos,
                            int damage, DamageFlags kind = {});

    static bool hitGlass(const eng::GameObject& go);
    static bool bottle(eng::GameObject& go);
    static bool barrel(eng::GameObject& go);
    static bool trap(eng::GameObject& go);
    static bool window(eng::GameObject& go);
    // "motor" and wheel colliders of a car model.
    static bool carPart(eng::GameObject& go);
    // A car's "forShotRB" collider or a part hit by a blast.
    static bool carShot(eng::GameObject& go, bool explosion);
    static bool cityCar(eng::GameObject& go);
};
