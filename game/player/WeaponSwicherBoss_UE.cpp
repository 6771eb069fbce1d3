#include "game/player/WeaponSwicherBoss_UE.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

#if __has_include("game/actors/Boss.h")
#include "game/actors/Boss.h"
#define MARKSMAN_HAS_BOSS 1
#else
#define MARKSMAN_HAS_BOSS 0
#endif

ENG_COMPONENT(WeaponSwicherBoss_UE) {}

void WeaponSwicherBoss_UE::awake() {
    _start = true;
#if MARKSMAN_HAS_BOSS
    Boss* boss = gameObject().getComponentInParent<Boss>();
    if (!boss) return;
    eng::GameObject* tommy = gameObject().findChild("TommyGun");
    eng::GameObject* revolver = gameObject().findChild("Revolver");
    eng::ParticleSystem* effect = nullptr;
    if (boss->weaponType == Boss::WeaponTypeEnum::tommigan) {
        if (revolver) eng::destroyImmediate(revolver);
        if (tommy) {
            tommy->setActive(true);
            effect = tommy->getComponentInChildren<eng::ParticleSystem>(true);
        }
    } else if (boss->weaponType == Boss::WeaponTypeEnum::pistol) {
        if (revolver) {
            revolver->setActive(true);
            effect = revolver->getComponentInChildren<eng::ParticleSystem>(true);
        }
        if (tommy) eng::destroyImmediate(tommy);
    } else {
        return;
    }
    std::string hand = gameObject().name();
    std::transform(hand.begin(), hand.end(), hand.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (hand == "hand_l") boss->effectShotBossLeft = effect;
    // Every hand sets the main flash: with two hands the last one made decides.
    boss->effectShot = effect;
#endif
}
