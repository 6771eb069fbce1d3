#pragma once
// A boss's relax state: like any bandit's, but aiming bosses stand idle.
#include "game/actors/StateMashinBandit.h"

class StateMashinBanditBoss : public StateMashinBandit {
protected:
    bool aimPlaysIdle() const override { return true; }
};
