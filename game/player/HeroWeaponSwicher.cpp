/*
 * Replaces the rifle model under this holder whenever the hero reports a weapon switch. The
 * subscription is made in awake, can be renewed through initAgeen when the hero has changed, and
 * is dropped in onDestroy. The weapon number comes from the level controller, while the event
 * comes from the hero.
 */
#include "game/player/HeroWeaponSwicher.h"

#include <vector>

#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameControll.h"
#include "game/player/HeroController.h"

ENG_COMPONENT(HeroWeaponSwicher) {
    t.method("swichWeapon", &HeroWeaponSwicher::swichWeapon);
    t.method("initAgeen", &HeroWeaponSwicher::initAgeen);
}

std::string HeroWeaponSwicher::rifleResource(int weapon) {
    // Normal rifles count from 1, so weapon 5 gives "n_6"; weapon 6 starts the second series with
    // "e_1".
    if (weapon <= 5) return std::string(kRifleFolder) + "n_" + std::to_string(weapon + 1);
    return std::string(kRifleFolder) + "e_" + std::to_string(weapon - 5);
}

void HeroWeaponSwicher::awake() { subscribe(); }

void HeroWeaponSwicher::initAgeen() { subscribe(); }

void HeroWeaponSwicher::subscribe() {
    // Leaves the previous hero first; otherwise a second call with the same hero would register
    // the handler twice.
    if (HeroController* old = _hero.get()) old->OnWeaponSwichEvent.remove(this, &HeroWeaponSwicher::swichWeapon);
    _gc = GameControll::gameControll.get();
    HeroController* hero = _gc ? dynamic_cast<HeroController*>(_gc->hero.get()) : nullptr;
    // The holder may sit on a model whose hero is not yet the controller's.
    if (!hero) hero = gameObject().getComponentInParent<HeroController>();
    _hero = hero;
    if (hero) hero->OnWeaponSwichEvent.add(this, &HeroWeaponSwicher::swichWeapon);
}

void HeroWeaponSwicher::onDestroy() {
    if (HeroController* hero = _hero.get()) hero->OnWeaponSwichEvent.remove(this, &HeroWeaponSwicher::swichWeapon);
}

void HeroWeaponSwicher::swichWeapon() {
    // The models are collected before any is destroyed, so the child list is not changed while it
    // is being walked.
    std::vector<eng::GameObject*> old;
    for (eng::Transform* child : transform().children())
        if (child->gameObject().name() != "Bullet_Fire_Riffle") old.push_back(&child->gameObject());
    for (eng::GameObject* go : old) eng::destroyImmediate(go);

    // Without a controller weapon 0 is shown, which is "n_1".
    const int weapon = _gc ? _gc->CurrWeapon() : 0;
    const std::string path = rifleResource(weapon);
    if (eng::GameObject* rifle = eng::Content::prefab(&gameObject(), path)) eng::instantiate(*rifle, &transform());
    else eng::Debug::logError("HeroWeaponSwicher: no rifle model '" + path + "'");
}
