#pragma once
// On a boss's hand: shows the weapon of the boss's kind and hands its muzzle
// flash to the boss (the left hand also to the left-hand flash).
#include "engine/core/Component.h"
#include "game/actors/BossHand.h"

class WeaponSwicherBoss_UE : public eng::Component, public BossHand {
public:
    eng::GameObject& hand() override { return gameObject(); }
    bool started() const { return _start; }
    void awake() override;

private:
    bool _start = false;
};
