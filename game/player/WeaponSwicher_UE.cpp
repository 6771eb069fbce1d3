/*
 * Chooses a bandit's weapon model from the name of his animation controller, once, in awake. The
 * chosen model is shown and its particle system goes to the bandit as the shot effect; a name that
 * matches nothing leaves all models alone.
 */
#include "game/player/WeaponSwicher_UE.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

#include "game/actors/BanditBase.h"

ENG_COMPONENT(WeaponSwicher_UE) {}

namespace {
const char* const kModels[] = {"Revolver", "ShotGun", "TommyGun", "rifle"};
}

// The first match wins and case counts: "sniper_rifle" gives "ShotGun", because "rifle" is tested
// before "sniper".
std::string WeaponSwicher_UE::keptModel(const std::string& controllerName) {
    // "gun" is looked for before "rifle": a "gun" controller gets the submachine gun.
    if (controllerName.find("pistol") != std::string::npos) return "Revolver";
    if (controllerName.find("gun") != std::string::npos) return "TommyGun";
    if (controllerName.find("rifle") != std::string::npos) return "ShotGun";
    if (controllerName.find("sniper") != std::string::npos) return "rifle";
    return "";
}

void WeaponSwicher_UE::awake() {
    _start = true;
    eng::Animator* anim = gameObject().getComponentInParent<eng::Animator>();
    const std::string controller = anim && anim->controller ? anim->controller->name : std::string();
    const std::string kept = keptModel(controller);
    if (kept.empty()) return;

    eng::ParticleSystem* effect = nullptr;
    for (const char* model : kModels) {
        eng::GameObject* child = gameObject().findChild(model);
        if (!child) continue;
        if (kept == model) {
            child->setActive(true);
            // Stays null when the kept model is missing or has no particle system, and the
            // bandit's effect is then cleared below.
            effect = child->getComponentInChildren<eng::ParticleSystem>(true);
        } else if (std::string(model) != "rifle") {
            eng::destroyImmediate(child);
        }
    }
    if (auto* bandit = gameObject().getComponentInParent<BanditBase>()) bandit->effectShot = effect;
}
