#pragma once
// On entering a bandit graph's relax state: play "Walk" for a walker, or the
// standing animation its idleType names. Each weapon's graph carries its own
// kind of it (pistol, rifle, tommy gun, boss).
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
