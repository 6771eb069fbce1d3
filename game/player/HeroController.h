/*
 * Declares the hero as a component that the cameras and animations drive and, through SessionHero,
 * as the object the session talks to. The cameras call the scope, shot and reload methods, enemies
 * reach setDamage, and the session reads health and ends or renews the hero's life. The values are
 * copies taken at set-up, so later changes in the controller show only where a method reads it
 * again.
 */
#pragma once
// The hero at the firing position: magazine, bullet damage, health and
// armour, the perks of the hero in use and the short protection time after
// entering the scope. Drives the hero's animator, takes enemy hits and
// announces shots and weapon switches. Serves sniper and gun levels alike.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/physics/RaycastHit.h"
#include "game/config/WeaponConfig.h"
#include "game/core/SessionHero.h"

namespace eng {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace eng
class CameraControll;
class CameraControllFPS;
class GameControll;
class HeroHealBar;

class HeroController : public eng::Component, public SessionHero {
public:
    using onShot = eng::Event<>;
    using onWeaponSwich = eng::Event<>;

    // Raised by minusAmo once for each round taken from the magazine.
    onShot OnShotEvent;
    onWeaponSwich OnWeaponSwichEvent;

    // ---- sniper camera -------------------------------------------------------
    void startToSniper();
    void goToCover();
    void minusAmo();
    bool IsEmptyAmo() const { return _countAmo <= 0; }
    void reloadStart();
    void reloadEndAnim();
    float getSensWeapon() const;
    int getZoomSpeed() const;

    // ---- gun camera ------------------------------------------------------------
    void reloadStartFPS();
    void stopShottingFPS();
    void fpsShotStart();
    void fpsShot();
    // Empty, but registered by name in the source file, so a call by that name still finds a
    // method.
    void playReload() {}

    // ---- values ------------------------------------------------------------------
    int getAmmoWeapon() const;
    // On gun levels this is the scaled-down damage, while getTextDamWeapon returns the unscaled
    // text of the weapon row.
    int getDamage() const override { return _damage; }
    std::string getTextDamWeapon() const { return _weaponConf.damage; }
    int countAmo() const { return _countAmo; }
    int currHP() const { return _currHP; }
    int maxHP() const { return _maxHP; }
    int currDefence() const { return _currDefence; }
    int maxDefence() const { return _maxDefence; }
    float reloadSpeed() const { return _reloadSpeed; }
    bool HeroDead() const { return _heroDead; }
    // Seconds until an ordinary hit can count; zero or less means no protection.
    float protectionLeft() const { return _timerToDamageHeroInner; }
    bool vampire() const { return _vampire; }

    // ---- hits and life -----------------------------------------------------------
    void setDamage(const eng::Transform* tr, bool sniperShot = false) override;
    bool openForAttackSniper() const override;
    void vampereKill() override;
    void swichWeapon();
    void resuraction() override;
    void resurUIEnd();
    // Adds to the time left and does not restart it: 1 second left becomes 3.
    void TimeToDamagePlusKill() { _timerToDamageHeroInner += 2.0f; }
    void carUpAndRemoveBox();
    void bulletExpl(const eng::Vec3& pos, const eng::RaycastHit& hit, bool isShotGun, float time);
    void initAgeen();

    // ---- SessionHero -------------------------------------------------------------
    bool isHeroDead() const override { return _heroDead; }
    int getCurrHPHero() const override;
    int getDefenceHPHero() const override;
    // Stays 0 unless the hero has prk_hdHunter, which makes it 3.
    float getMorePerkHero() const override { return _heroPerkMoreMoney; }
    void secondLife() override;
    void dead() override;
    void initWeaponSwicher() override;

    // ---- lifecycle -----------------------------------------------------------------
    void start() override;
    void update() override;

private:
    void creationSetUp();
    void applyPerks();
    void applyHeroPerk(const std::string& perk);
    bool gunLevel() const;
    eng::ParticleSystem* makeImpactEffect(const std::string& path);
    eng::Task carLiftSequence();
    eng::Task impactLater(eng::Ref<eng::ParticleSystem> effect, float time);
    CameraControll* cam() const { return _cam.get(); }

    bool _heroDead = false;
    eng::Ref<eng::Animator> _an;
    int _countAmo = 4;
    // Extra rounds from hero perks, kept apart from _countAmo because every refill needs them
    // again.
    int _countAmoPerk = 0;
    int _damage = 100;
    // The full protection time; the field below is the running countdown that is refilled from it.
    float _timerToDamageHero = 5;
    float _timerToDamageHeroInner = 0;
    bool _timerToDamageStart = false;
    // Set on gun levels. Hits then leave health and armour alone but still play the sound and
    // shake the camera.
    bool _noDamage = false;
    int _maxHP = 100, _currHP = 100;
    int _maxDefence = 100, _currDefence = 0;
    float _reloadSpeed = 1;
    eng::Ref<CameraControll> _cam;
    eng::Ref<CameraControllFPS> _camFPS;
    eng::Ref<GameControll> _gc;
    // Made once during set-up and moved to each new hit; any of them may be null.
    eng::Ref<eng::ParticleSystem> _bulletExplosivHuman, _bulletExplosivCar, _bulletExplosivOther;
    eng::Ref<eng::ParticleSystem> _bulletExplosiv;
    eng::Ref<HeroHealBar> _bar;
    eng::Ref<eng::Transform> _buletParent;
    WeaponConfigs _weaponConf;
    // While false, _weaponConf holds only its defaults and getSensWeapon returns 0.
    bool _hasWeaponConf = false;
    bool _init = false;
    bool _vampire = false;
    float _heroPerkMoreMoney = 0;
    eng::Ref<eng::Animator> _vampAnim;
    // Totals granted by perks, which the SessionHero getters subtract so that the bonus is not
    // reported as the hero's own.
    int _bonusHP = 0, _bonusDef = 0;
};
