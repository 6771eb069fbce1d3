/*
 * Pauses a bandit's fire while his gun is inside this trigger and resumes it on exit. Only guns
 * count, so his body or other objects passing through change nothing.
 */
#include "game/player/StopShoot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/BanditCar.h"

ENG_COMPONENT(StopShoot) {}

namespace {
bool isGun(const eng::Collider& c) {
    // The names must match exactly, including case.
    const std::string& n = c.gameObject().name();
    return n == "TommyGun" || n == "Revolver";
}
}  // namespace

void StopShoot::onTriggerEnter(eng::Collider& other) {
    if (!isGun(other)) return;
    if (auto* bandit = other.gameObject().getComponentInParent<BanditCar>()) bandit->stopShoot();
}

void StopShoot::onTriggerExit(eng::Collider& other) {
    if (!isGun(other)) return;
    if (auto* bandit = other.gameObject().getComponentInParent<BanditCar>()) bandit->starShoot();
}
