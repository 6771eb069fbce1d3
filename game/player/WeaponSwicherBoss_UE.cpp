/*
 * Picks the boss's weapon model in this hand when the component awakes. The model of the other
 * kind is destroyed, the matching one is shown, and its particle system becomes the boss's muzzle
 * flash. Without a Boss among the parents the hand is left untouched.
 */
#include "game/player/WeaponSwicherBoss_UE.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorTools.h"
#include "game/actors/Boss.h"

ENG_COMPONENT(WeaponSwicherBoss_UE) {}

void WeaponSwicherBoss_UE::awake() {
    _start = true;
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
        // Any other weapon kind leaves both models and the boss's flashes as they are.
        return;
    }
    // The name is lowered first, so "Hand_L" counts as the left hand too.
    if (ActorTools::lower(gameObject().name()) == "hand_l") boss->effectShotBossLeft = effect;
    // Every hand sets the main flash: with two hands the last one made decides.
    boss->effectShot = effect;
}
