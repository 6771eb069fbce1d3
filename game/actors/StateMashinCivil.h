#pragma once
// On entering a civilian graph's relax state: "Walk" for walkers and
// carriers, else the standing animation its idleType names.
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

class CivilBase;

class StateMashinCivil : public eng::StateMachineBehaviour {
public:
    void onStateEnter(eng::Animator& animator, const eng::AnimatorStateInfo& info, int layer) override;
    static std::string relaxState(const CivilBase& civil);
};
