#pragma once
// A boss's alarm state: the attack animation of the weapon in its hands.
#include "engine/anim/StateMachineBehaviour.h"

class StateMashinBanditBossWeapon : public eng::StateMachineBehaviour {
public:
    void onStateEnter(eng::Animator& animator, const eng::AnimatorStateInfo& info, int layer) override;
};
