#pragma once
// What kind of hit a damage call is, named at the call site:
//   addDamage(hit, gunPos, damage, DamageFlags{.isExplosiv = true});
class DamageFlags {
public:
    bool isShotGun = false;
    bool isExplosiv = false;         // a blast, not a bullet
    bool isExplosivBullet = false;   // the explosive-bullet perk's splash
    bool mainBullDrob = false;       // the shotgun's main pellet
};
