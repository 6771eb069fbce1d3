#pragma once
// A hand of a boss that holds one of his two guns (WeaponSwicherBoss_UE
// implements it); the boss takes his muzzle flashes from the guns in hand.
namespace eng {
class GameObject;
}

class BossHand {
public:
    virtual ~BossHand() = default;

    // The hand object; the gun is its child "Revolver" or "TommyGun".
    virtual eng::GameObject& hand() = 0;
};
