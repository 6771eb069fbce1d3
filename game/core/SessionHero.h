#pragma once
// What the level controller asks of the hero. HeroController implements it;
// until it does, a level simply has no hero the controller can talk to.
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
    virtual void dead() = 0;
    // After a model swap: HeroWeaponSwicher.initAgeen on the new model.
    virtual void initWeaponSwicher() = 0;
};
