#pragma once
// Code attached to animator states by name in the graph file. Not a
// component: each animator makes its own instances from the registry.
//
//   class StateMashinCivil : public eng::StateMachineBehaviour {
//       void onStateEnter(eng::Animator& a, const eng::AnimatorStateInfo&, int) override { ... }
//   };
//   ENG_STATE_BEHAVIOUR(StateMashinCivil);
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorStateInfo.h"

namespace eng {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void onStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void onStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void onStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

}  // namespace eng
