#pragma once
// On entering a bandit graph's relax state: play "Walk" for a walker, or the
// standing animation its idleType names. The three weapon graphs use the same
// rule under their own names.
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

class BanditBase;

class StateMashinBandit : public eng::StateMachineBehaviour {
public:
    void onStateEnter(eng::Animator& animator, const eng::AnimatorStateInfo& info, int layer) override;

    // The state a bandit's relax state hands over to.
    static std::string relaxState(const BanditBase& bandit, bool aimPlaysIdle);

protected:
    // Bosses have no aiming idle of their own.
    virtual bool aimPlaysIdle() const { return false; }
};

class StateMashinBanditPistol : public StateMashinBandit {};
class StateMashinBanditRiffle : public StateMashinBandit {};
class StateMashinBanditTommiGun : public StateMashinBandit {};
