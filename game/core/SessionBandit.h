#pragma once
// What the level controller and the level set-up ask of every bandit
// (BanditBase and its kinds, police officers and snipers included).
#include "engine/core/Event.h"

class SessionBandit {
public:
    virtual ~SessionBandit() = default;

    // OnDeadEvent: raised once when the bandit dies.
    virtual eng::Event<>& deadEvent() = 0;
    // A Sniper (exact kind) with deleteInFirstContract set.
    virtual bool isSecondPassSniper() const { return false; }
    // Drop and destroy the key this bandit would carry.
    virtual void setKeyFalse() = 0;
    // Sets twiseShow: armoured looks and double health.
    virtual void setTwiseShow() = 0;
};
