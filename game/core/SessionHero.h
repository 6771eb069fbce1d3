#pragma once
// What the level controller and the enemies ask of the hero. HeroController
// implements it; until it does, a level simply has no hero to talk to.
namespace eng {
class Transform;
}

class SessionHero {
public:
    virtual ~SessionHero() = default;

    virtual bool isHeroDead() const = 0;
    // Health and armour without the hero-perk bonuses, carried to the next level.
    virtual int getCurrHPHero() const = 0;
    virtual int getDefenceHPHero() const = 0;
    // The money multiplier of the hero's own perk (3 for "prk_hdHunter").
    virtual float getMorePerkHero() const = 0;
    virtual void secondLife() = 0;
    // The second life bought: the hero gets up again.
    virtual void resuraction() {}
    virtual void dead() = 0;
    // After a model swap: HeroWeaponSwicher.initAgeen on the new model.
    virtual void initWeaponSwicher() = 0;

    // What the enemies ask (a hero that cannot be hurt answers as below).
    // An enemy shot fired from `tr`; a sniper's aimed shot is `sniperShot`.
    virtual void setDamage(const eng::Transform* /*tr*/, bool /*sniperShot*/ = false) {}
    // The sniper waits while the hero is behind cover.
    virtual bool openForAttackSniper() const { return false; }
    // A kill with the vampire perk heals the hero.
    virtual void vampereKill() {}
    // The damage of the hero's weapon.
    virtual int getDamage() const { return 0; }
};
