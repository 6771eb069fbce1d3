/*
 * Adapts the common bandit to a boss by changing what setUp prepares. It fixes the attack type,
 * health and boss flag, lets the base class set up, then raises the health bar and finds a muzzle
 * flash in each hand.
 */
#include "game/actors/Boss.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorTools.h"
#include "game/actors/BossHand.h"
#include "game/core/GameControll.h"

ENG_ENUM_NAMES(Boss::WeaponTypeEnum, "tommigan", "pistol");
ENG_ENUM_NAMES(Boss::FaceTypeEnum, "one", "two", "three", "four");

ENG_COMPONENT(Boss) {
    t.base<BanditBase>();
    t.field("bossHP", &Boss::bossHP);
    t.field("weaponType", &Boss::weaponType);
    t.field("faceType", &Boss::faceType);
    t.method("effectShotLeft", &Boss::effectShotLeft);
}

void Boss::setUp() {
    if (_started) return;
    // These values go in before the base setUp, so that it already works with the boss's settings.
    banditAttemptType = attemptType::run;
    _isBoss = true;
    _maxHP = bossHP;
    if (GameControll* gc = GameControll::gameControll.get()) gc->setBoss();
    BanditBase::setUp();
    if (eng::GameObject* bar = _healbar.get()) bar->transform().setPosition(transform().position() + eng::Vec3(0, 3.4f, 0));

    // The right hand fires the main flash, the other hand the left one.
    const char* model = weaponType == WeaponTypeEnum::pistol ? "Revolver" : "TommyGun";
    for (BossHand* holder : getComponentsInChildren<BossHand>(true)) {
        eng::GameObject& hand = holder->hand();
        eng::GameObject* weapon = hand.findChild(model);
        eng::ParticleSystem* flash = weapon ? weapon->getComponentInChildren<eng::ParticleSystem>(true) : nullptr;
        // A name containing "hand_R" marks the right hand; any other holder counts as left.
        // Without a matching weapon the slot becomes null.
        if (ActorTools::contains(hand.name(), "hand_R")) effectShot = flash;
        else effectShotBossLeft = flash;
    }
}

std::string Boss::bossWeaponState() const {
    return weaponType == WeaponTypeEnum::tommigan ? "attemptTommy" : "attemptPistol";
}
