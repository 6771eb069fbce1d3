#include "game/player/StopShoot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

#if __has_include("game/vehicles/BanditCar.h")
#include "game/vehicles/BanditCar.h"
#define MARKSMAN_HAS_BANDIT_CAR 1
#else
#define MARKSMAN_HAS_BANDIT_CAR 0
#endif

ENG_COMPONENT(StopShoot) {}

namespace {
bool isGun(const eng::Collider& c) {
    const std::string& n = c.gameObject().name();
    return n == "TommyGun" || n == "Revolver";
}
}  // namespace

void StopShoot::onTriggerEnter([[maybe_unused]] eng::Collider& other) {
#if MARKSMAN_HAS_BANDIT_CAR
    if (!isGun(other)) return;
    if (auto* bandit = other.gameObject().getComponentInParent<BanditCar>()) bandit->stopShoot();
#else
    (void)isGun;
#endif
}

void StopShoot::onTriggerExit([[maybe_unused]] eng::Collider& other) {
#if MARKSMAN_HAS_BANDIT_CAR
    if (!isGun(other)) return;
    if (auto* bandit = other.gameObject().getComponentInParent<BanditCar>()) bandit->starShoot();
#endif
}
