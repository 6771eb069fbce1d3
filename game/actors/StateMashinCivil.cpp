/*
 * Picks a civilian's animator state by name and plays it on the layer being entered. civilType
 * decides first: anything but civil_idle walks, whatever its idleType says.
 */
#include "game/actors/StateMashinCivil.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Reflection.h"
#include "game/actors/CivilBase.h"

ENG_STATE_BEHAVIOUR(StateMashinCivil);

std::string StateMashinCivil::relaxState(const CivilBase& civil) {
    if (civil.civilType != CivilBase::CivilRelaxType::civil_idle) return "Walk";
    switch (civil.idleType) {
        case CivilBase::IdleTypeEnum::fan: return "Fan";
        case CivilBase::IdleTypeEnum::vote: return "Vote";
        case CivilBase::IdleTypeEnum::streeamer: return "Streeamer";
        case CivilBase::IdleTypeEnum::talk: return "Talk";
        case CivilBase::IdleTypeEnum::smoke: return "Smoked";
        case CivilBase::IdleTypeEnum::sit_idle: return "Sit_idle_1";
        // Idle types without a case of their own end up here.
        default: return "idle";
    }
}

void StateMashinCivil::onStateEnter(eng::Animator& animator, const eng::AnimatorStateInfo&, int layer) {
    // The strings must match state names in the graph; without a CivilBase nothing is played.
    if (const auto* civil = animator.getComponent<CivilBase>()) animator.play(relaxState(*civil), layer);
}
