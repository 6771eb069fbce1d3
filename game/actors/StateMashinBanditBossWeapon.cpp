/*
 * On entry, plays the state named by the Boss beside the animator, on the layer being entered;
 * without a Boss it plays nothing.
 */
#include "game/actors/StateMashinBanditBossWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Reflection.h"
#include "game/actors/Boss.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditBossWeapon);

void StateMashinBanditBossWeapon::onStateEnter(eng::Animator& animator, const eng::AnimatorStateInfo&, int layer) {
    if (const auto* boss = animator.getComponent<Boss>()) animator.play(boss->bossWeaponState(), layer);
}
