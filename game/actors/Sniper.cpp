/*
 * Drives a marksman by timers on top of BanditBase. After the alarm, update calls countDown, which
 * runs one of three timers depending on whether the hero is open to attack; a timer that runs out
 * makes startShot raise the animator's canShot flag. The animation events do the rest:
 * sniperShotEffect draws the shot and starts the delayed damage, sniperShotEnd clears the flags.
 * _notDamage and _procent100 carry the kind of shot from countDown to those events.
 */
#include "game/actors/Sniper.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/core/SessionHero.h"
#include "game/core/SessionShotTrail.h"

ENG_COMPONENT(Sniper) {
    t.base<BanditBase>();
    t.field("coverShot", &Sniper::coverShot);
    t.field("firstShot", &Sniper::firstShot);
    t.field("newxtShot", &Sniper::newxtShot);
    t.field("upType", &Sniper::upType);
    t.field("deleteInFirstContract", &Sniper::deleteInFirstContract);
    t.field("scopeEffect", &Sniper::scopeEffect);
    t.method("sniperShotEffect", &Sniper::sniperShotEffect);
    t.method("sniperShotEnd", &Sniper::sniperShotEnd);
    t.method("heroOpenToAttack", &Sniper::heroOpenToAttack);
}

void Sniper::setUp() {
    // Once _started is set, a repeated call leaves the running timers alone.
    if (_started) return;
    BanditBase::setUp();
    banditRelaxType = relaxType::idle;
    banditAttemptType = attemptType::idleShot;
    if (eng::Animator* an = _animator.get()) an->setInteger("idleType", upType ? 1 : 2);
    // The reflected durations stay as set; countDown runs these copies down and refills them.
    _coverShotInner = coverShot;
    _firstShotInner = firstShot;
    _newxtShotInner = newxtShot;
}

void Sniper::attempt() {
    // Unsubscribes so that the event no longer reaches this sniper; the handler is named through
    // BanditBase, hence the cast.
    if (GameControll* gc = _gc.get()) gc->OnAttemptEvent.remove(static_cast<BanditBase*>(this), &BanditBase::attempt);
    _startShotung = true;
}

void Sniper::update() {
    if (_isDead) {
        if (eng::ParticleSystem* glint = scopeEffect.get()) eng::destroy(&glint->gameObject());
        // With the reference dropped, later frames of a dead sniper have nothing left to destroy.
        scopeEffect.reset();
        return;
    }
    // A window over the level holds his fire as it holds every bandit's.
    if (freezeForPause()) return;
    lookAt();
    // Only a warning shot raises _shotBegan and stops the timers until sniperShotEnd; after a real
    // shot the next delay already runs during the animation.
    if (_startShotung && !_shotBegan) countDown();
}

void Sniper::countDown() {
    SessionHero* hero = heroHook();
    const float dt = eng::Time::deltaTime();
    // A missing hero counts as a hidden one.
    if (!hero || !hero->openForAttackSniper()) {
        // The next time the hero shows himself, the firstShot delay applies again instead of
        // newxtShot. A delay cut short is not refilled: with 0.6 s of 1 s gone, 0.4 s remain.
        _firstShotEnd = false;
        _coverShotInner -= dt;
        if (_coverShotInner < 0) {
            _notDamage = true;
            _shotBegan = true;
            _coverShotInner = coverShot;
            startShot();
        }
        return;
    }
    _notDamage = false;
    if (!_firstShotEnd) {
        _firstShotInner -= dt;
        if (_firstShotInner < 0) {
            _procent100 = true;
            _firstShotEnd = true;
            _firstShotInner = firstShot;
            _newxtShotInner = newxtShot;
            startShot();
        }
        return;
    }
    _newxtShotInner -= dt;
    if (_newxtShotInner < 0) {
        _procent100 = true;
        _newxtShotInner = newxtShot;
        startShot();
    }
}

void Sniper::startShot() {
    if (eng::Animator* an = _animator.get()) an->setBool("canShot", true);
}

void Sniper::sniperShotEffect() {
    if (_isDead) return;
    const int variant = std::clamp(eng::Random::range(1, 3), 1, 2);
    SoundControll::play("sound/Enemy_riffle/Enemy_rifle_" + std::to_string(variant), 1, 0, &gameObject());
    eng::ParticleSystem* muzzle = effectShot.get();
    if (muzzle) muzzle->play();
    eng::Vec3 from = muzzle ? muzzle->transform().position() : transform().position();

    if (eng::GameObject* prefab = eng::Resources::loadPrefab("VFX/sniper_bullet_trail", true)) {
        eng::GameObject* trail = eng::instantiate(*prefab, from, transform().rotation(), transform().parent());
        if (auto* effect = trail ? trail->getComponent<SessionShotTrail>() : nullptr) {
            eng::GameObject* wall = _targetForShot.get();
            // _notDamage wins over _procent100, so a warning shot never counts as sure. It flies
            // to a random child of the target, or to _forShot when there is no target or it has no
            // children.
            const bool sure = !_notDamage && _procent100;
            if (!wall || wall->transform().childCount() == 0 || sure) {
                effect->setVector(_forShot);
            } else {
                const int n = int(wall->transform().childCount());
                const int pick = std::clamp(eng::Random::range(0, n), 0, n - 1);
                effect->setVector(&wall->transform().child(size_t(pick))->gameObject());
            }
        }
    }
    if (!_notDamage) startSequence(sniperDamageSequence(_procent100));
}

// The flag is passed by value because sniperShotEnd may clear _procent100 during the wait; the
// hero is looked up afterwards, since he may be gone by then.
eng::Task Sniper::sniperDamageSequence(bool sure) {
    co_await eng::WaitSeconds(0.3f);
    if (SessionHero* hero = heroHook()) hero->setDamage(&transform(), sure);
}

void Sniper::sniperShotEnd() {
    _procent100 = false;
    _shotBegan = false;
    if (eng::Animator* an = _animator.get()) an->setBool("canShot", false);
}
