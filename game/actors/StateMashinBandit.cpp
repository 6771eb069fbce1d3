/*
 * Turns a bandit's relax settings into an animator state name and plays it on the layer being
 * entered. Walking is tested first, so a walker's idleType has no effect.
 */
#include "game/actors/StateMashinBandit.h"

#include "engine/anim/Animator.h"
#include "game/actors/BanditBase.h"

std::string StateMashinBandit::relaxState(const BanditBase& bandit, bool aimPlaysIdle) {
    if (bandit.banditRelaxType == BanditBase::relaxType::walk) return "Walk";
    switch (bandit.idleType) {
        case BanditBase::idleTypeEnum::smoke: return "Smoking";
        case BanditBase::idleTypeEnum::wall_smoke: return "wall_smoking";
        case BanditBase::idleTypeEnum::talk: return "talk";
        case BanditBase::idleTypeEnum::aim: return aimPlaysIdle ? "idle" : "aim";
        default: return "idle";
    }
}

void StateMashinBandit::onStateEnter(eng::Animator& animator, const eng::AnimatorStateInfo&, int layer) {
    // Without a BanditBase beside the animator, no other state is played.
    if (const auto* bandit = animator.getComponent<BanditBase>()) animator.play(relaxState(*bandit, aimPlaysIdle()), layer);
}
