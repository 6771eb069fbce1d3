#pragma once
// An armed bandit: relaxes (stands, smokes, talks or strolls a path) until
// the level is alarmed, then shoots from the spot or runs an attack path,
// stopping at shooting points and ducking in and out of cover. Its shots are
// effects plus a delayed hit the hero's own damage rules judge. Hits, the
// flinch, electric shocks, the ragdoll and the dropped key live here too.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/physics/RaycastHit.h"
#include "game/actors/DamageFlags.h"
#include "game/core/SessionBandit.h"

namespace eng {
class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace eng
class ActorAgent;
class BanditMeshConteyner;
class GameControll;
class SessionHero;
class SwichFace;

class BanditBase : public eng::Component, public SessionBandit {
public:
    using onDead = eng::Event<>;

    enum class BanditState : int32_t { idle = 0, walk = 1, run = 2, shot = 3, waitInShalte = 4, shotInShalte = 5, wait = 6 };
    enum class idleTypeEnum : int32_t { idle = 0, smoke = 1, wall_smoke = 2, talk = 3, aim = 4 };
    enum class relaxType : int32_t { idle = 0, walk = 1 };
    enum class attemptType : int32_t { idleShot = 0, run = 1 };
    // Read from the muzzle flash's object name.
    enum class WeaponFamily : int32_t { none = 0, rifle = 1, pistol = 2, tommyGun = 3 };

    // ---- level-design settings --------------------------------------------------
    int countToDeadOnCar = 5;
    relaxType banditRelaxType = relaxType::idle;
    idleTypeEnum idleType = idleTypeEnum::idle;
    float speedRelax = 0;
    eng::Ref<eng::GameObject> wayPointsRelax;
    attemptType banditAttemptType = attemptType::idleShot;
    float speedAttempy = 0;
    float shotWait = 1;
    eng::Ref<eng::GameObject> wayPointsAttempt;
    float waitTimerToRunBeforeAttempt = 0;
    eng::Ref<eng::GameObject> deadHumanWait;
    eng::Ref<eng::ParticleSystem> effectShot;
    eng::Ref<eng::ParticleSystem> effectShotBossLeft;
    eng::Ref<eng::GameObject> hatToThrow;
    eng::Ref<eng::GameObject> key;
    bool haveKey = false;
    eng::Ref<BanditMeshConteyner> mainMescCont;
    eng::Ref<BanditMeshConteyner> defenceMescCont;
    bool twiseShow = false;
    float waitBehindShelter = 1;
    int countShotShelter = 2;

    int countShotShelterInner = 2;
    int wayPointInner = 0;
    onDead OnDeadEvent;

    BanditBase();
    ~BanditBase() override;
    // Every bandit in memory (prefab templates, inactive and disabled ones
    // included), in the order they were made.
    static const std::vector<BanditBase*>& instances();

    // ---- properties ---------------------------------------------------------------
    bool IsAttempt() const { return _isAttempt; }
    void setIsAttempt(bool v) { _isAttempt = v; }
    bool IsDead() const { return _isDead; }
    void setIsDead(bool v) { _isDead = v; }
    int MaxHP() const { return _maxHP; }
    int CurrHP() const { return _currHP; }
    void setSiga(eng::Transform* siga);
    BanditState state() const { return _state; }
    bool started() const { return _started; }
    WeaponFamily weaponFamily() const;
    ActorAgent* agent() const { return _agent.get(); }
    eng::GameObject* healthBar() const { return _healbar.get(); }
    int countShot() const { return _countShot; }
    int countLoopToShelter() const { return _countLoopToShelter; }
    int leftOrRight() const { return _leftOrRight; }
    int shotToReloadRiflInner() const { return _shotToReloadRiflInner; }
    int tomiGunToReloadInner() const { return _tomiGunToReloadInner; }
    bool isBoss() const { return _isBoss; }
    const std::vector<eng::Ref<eng::Transform>>& relaxPoints() const { return _wayPointsRelax; }

    // ---- overridable steps (Boss and Sniper build on them) --------------------------
    virtual void setUp();
    // One hit: the ray hit (transform, point, body), where the shot came from,
    // the damage, and what kind of hit it is.
    virtual void addDamage(const eng::RaycastHit& hit, const eng::Vec3& gunPos, int damage, bool isShotGun = false,
                           bool isExplosiv = false, bool isExplosivBullet = false, bool mainBullDrob = false);
    void addDamage(const eng::RaycastHit& hit, const eng::Vec3& gunPos, int damage, DamageFlags kind) {
        addDamage(hit, gunPos, damage, kind.isShotGun, kind.isExplosiv, kind.isExplosivBullet, kind.mainBullDrob);
    }
    virtual void shotEnd(bool reload);
    virtual void attempt();

    // ---- called by the animation graph ------------------------------------------------
    void effectShotPlay(bool isBoss);

    // ---- called by other parts -----------------------------------------------------------
    void addDamageExplosuv(bool skip);
    void dead();
    void heroChenge();
    void stopAndShot();
    void lookAt();
    void sigaOff();
    void startOnCar();
    void setCarNotRace() { _onCarNotRace = true; }
    void swichCont();
    void startLookAt() {}
    void swichSkin();

    // The boss face (Boss::FaceTypeEnum as a number); only asked of bosses.
    virtual int bossFaceType() const { return 0; }

    // ---- SessionBandit ----------------------------------------------------------------------
    eng::Event<>& deadEvent() override { return OnDeadEvent; }
    void setKeyFalse() override;
    void setTwiseShow() override;

    // ---- lifecycle -------------------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

protected:
    // The per-frame work once the pause check has passed.
    virtual void aliveUpdate();
    void relaxUpdate();
    void attackUpdate();
    void nextPointRelax();
    void nextPointAttempt();
    void fearEnd();
    void parseWayPoint();
    void startNextShotWait();
    void startCoverWait();
    bool freezeForPause();
    void turnTowards(const eng::Vec3& point, float fraction);
    eng::Vec3 heroPosition() const;
    bool arrived(float extra) const;
    eng::GameObject* enemyContainer() const;
    void deathByHit(const eng::RaycastHit& hit, const eng::Vec3& gunPos, bool isExplosiv);
    void wounded(int shown, bool isExplosiv);
    void knockHat(bool withImpulse);
    void makeCollidersSolid();
    void reportDeadOnCar(bool explosion);
    void showDamageNumber(int shown);
    void playShotSound();
    void vibrate();

    eng::Task relaxWaitSequence(float seconds);
    eng::Task coverWaitSequence();
    eng::Task settleInSequence();
    eng::Task nextShotSequence();
    eng::Task deadManWaitSequence();
    eng::Task delayedAttemptSequence();
    eng::Task heroDamageSequence();
    eng::Task damageWindowSequence();
    eng::Task flinchSequence();
    eng::Task electroShockSequence();

    BanditState _state = BanditState::idle;
    bool _isAttempt = false;
    bool _isDead = false;
    bool _started = false;
    bool _waitRelaxPoint = false;
    bool _wayAttemptEnded = false;
    bool _notRunOnlyShot = false;
    bool _pausedEnabled = false;
    float _speedForPausd = 0;
    float _waitRelaxTime = 1;
    int _countShot = 1;
    int _maxHP = 100;
    int _currHP = 1;
    float _power = 10;
    std::vector<eng::Ref<eng::Transform>> _wayPointsRelax;
    std::vector<eng::Ref<eng::Transform>> _wayPointsAttempt;
    int _shotToReloadRifl = 4;
    int _shotToReloadRiflInner = 0;
    int _tomiGunToAim = 1;
    int _tomiGunToAimInner = 0;
    int _tomiGunToReload = 2;
    int _tomiGunToReloadInner = 0;
    int _countLoopToShelter = 0;
    int _leftOrRight = 0;
    eng::Vec3 _forShot{0};
    eng::Ref<eng::GameObject> _targetForShot;
    eng::Ref<GameControll> _gc;
    eng::Ref<eng::Component> _hero;  // the hero's controller, a SessionHero
    SessionHero* heroHook() const;
    eng::Ref<eng::Transform> _parentCont;
    eng::Ref<eng::Transform> _siga;
    eng::Ref<SwichFace> _swichFace;
    eng::Ref<eng::GameObject> _healbar;
    eng::Ref<eng::Animator> _animator;
    eng::Ref<ActorAgent> _agent;
    eng::Ref<eng::Transform> _spine;
    bool _isRace = false;
    bool _onCarNotRace = false;
    bool _deadOnCar = false;
    bool _isBoss = false;
    bool _isSetDamage = false;
    bool _damageRoration = false;
    eng::Ref<eng::ParticleSystem> _electroEffect;
    bool _electroEffectStart = false;
    static constexpr float _wdead = 0.4f;
};
