#include "game/actors/StateMashinBanditBossWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "game/actors/BanditBase.h"

ENG_STATE_BEHAVIOUR(StateMashinBanditBossWeapon);

void StateMashinBanditBossWeapon::onStateEnter(eng::Animator& animator, const eng::AnimatorStateInfo&, int layer) {
    const auto* bandit = animator.getComponent<BanditBase>();
    if (!bandit) return;
    std::string state = bandit->bossWeaponState();
    if (!state.empty()) animator.play(state, layer);
}
