/*
 * Turns a civilian into a gunman once the alarm has scared him. fearEnd chooses between shooting
 * on the spot and running the escape path; attamptUpdate then turns him towards the hero in the
 * shot state or watches for arrival in the run state. Shots form a chain: the shot trigger,
 * effectShotPlay with its delayed damage, shotEnd, then nextShotSequence, which asks for another
 * shot or the next point. _countShot, _wayAttemptEnded and _notRunOnlyShot carry the decisions
 * along that chain. setUp has to come first, since it finds the muzzle effect, the trail's target
 * and the hero.
 */
#include "game/actors/CongressmanPistol.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorTools.h"
#include "game/actors/ActorTriggers.h"
#include "game/actors/WayPointNames.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/core/SessionHero.h"

ENG_COMPONENT(CongressmanPistol) {
    t.base<CivilBase>();
    t.field("pistol", &CongressmanPistol::pistol);
    t.field("shotWait", &CongressmanPistol::shotWait);
    t.method("effectShotPlay", &CongressmanPistol::effectShotPlay);
    t.method("shotEnd", &CongressmanPistol::shotEnd);
    t.method("stopAndShot", &CongressmanPistol::stopAndShot);
    t.method("startLookAt", &CongressmanPistol::startLookAt);
}

void CongressmanPistol::awake() { congressman = true; }

// The subscription made in setUp names this object, so it is taken back before the base class
// tears down.
void CongressmanPistol::onDestroy() {
    if (GameControll* gc = _gc.get()) gc->OnHeroChenchedEvent.remove(this, &CongressmanPistol::heroChenge);
    CivilBase::onDestroy();
}

void CongressmanPistol::setUp() {
    // Once _started is set a repeated call does nothing; otherwise heroChenge would be subscribed
    // a second time.
    if (_started) return;
    CivilBase::setUp();
    if (eng::GameObject* gun = pistol.get()) {
        effectShot = gun->getComponentInChildren<eng::ParticleSystem>(true);
        gun->setActive(false);
    }
    _targetForShot = eng::GameObject::find("wallCollider");
    // Called once by hand because the event reports later changes, not the hero who is already
    // there.
    heroChenge();
    if (GameControll* gc = _gc.get()) gc->OnHeroChenchedEvent.add(this, &CongressmanPistol::heroChenge);
}

void CongressmanPistol::heroChenge() {
    GameControll* gc = _gc.get();
    _hero = gc ? gc->hero.get() : nullptr;
    // _forShot is a copy of the aim point taken at this moment; it does not follow the hero. It
    // stays as it was when there is no hero or no "forShot" child.
    if (eng::Component* hero = _hero.get())
        if (eng::Transform* aim = hero->transform().find("forShot")) _forShot = aim->position();
}

bool CongressmanPistol::pistolDrawn() const {
    eng::GameObject* gun = pistol.get();
    return gun && gun->activeSelf();
}

// ---- alarm -------------------------------------------------------------------------

void CongressmanPistol::fearEnd() {
    if (eng::GameObject* gun = pistol.get()) gun->setActive(true);
    ActorAgent* agent = _agent.get();
    if (agent && !agent->enabled()) agent->setEnabled(true);
    eng::Animator* an = _animator.get();
    // A run type without any points is treated like idle, which also keeps the
    // _wayPointsAttempt[0] below in range.
    if (civilAttemptType == CivilAttemptType::idle || _wayPointsAttempt.empty()) {
        if (agent) agent->halt();
        _state = CivelState::shot;
        if (an) an->setTrigger(ActorTriggers::shot);
        return;
    }
    if (an) {
        an->resetTrigger(ActorTriggers::walk);
        an->resetTrigger(ActorTriggers::fear);
        an->setTrigger(ActorTriggers::run);
    }
    wayPointInner = 0;
    _state = CivelState::run;
    if (agent && agent->enabled()) {
        agent->isStopped = false;
        agent->speed = speedAttemp;
        if (_wayPointsAttempt[0]) agent->setDestination(_wayPointsAttempt[0]->position());
    }
}

void CongressmanPistol::attamptUpdate() {
    if (_state == CivelState::shot) {
        lookAt();
        return;
    }
    ActorAgent* agent = _agent.get();
    if (_state != CivelState::run || civilAttemptType != CivilAttemptType::run || !agent) return;
    // Arrival has 0.2 of slack: with a stoppingDistance of 0.5, he counts as there within 0.7 of
    // the destination.
    if (glm::length(transform().position() - agent->destination()) > agent->stoppingDistance + 0.2f) return;
    if (wayPointInner < 0 || size_t(wayPointInner) >= _wayPointsAttempt.size()) return;
    eng::Transform* point = _wayPointsAttempt[size_t(wayPointInner)].get();
    if (!point) return;
    if (!WayPointNames::isShooting(point->name())) {
        nextPointAttempt();
        return;
    }
    _countShot = float(WayPointNames::shots(point->name()));
    if (eng::Animator* an = _animator.get()) {
        an->resetTrigger(ActorTriggers::run);
        an->setTrigger(ActorTriggers::shot);
    }
    // The trigger above already asks for the first shot, so the counter holds those still to come.
    // A point worth 3 shots leaves 2 here; nextShotSequence spends them as 2 to 1 and 1 to 0, then
    // moves him on.
    _countShot -= 1;
    if (agent) agent->halt();
    _state = CivelState::shot;
}

// The base method of this name is not virtual, so this one hides it: calls made in this class land
// here, calls made inside CivilBase do not. Speed is left alone, as fearEnd has set it.
void CongressmanPistol::nextPointAttempt() {
    ActorAgent* agent = _agent.get();
    eng::Animator* an = _animator.get();
    if (_wayPointsAttempt.empty()) return;
    const size_t last = _wayPointsAttempt.size() - 1;
    if (size_t(wayPointInner) < last) {
        if (an) {
            an->resetTrigger(ActorTriggers::shot);
            an->setTrigger(ActorTriggers::run);
        }
        _state = CivelState::run;
        ++wayPointInner;
        if (agent && agent->enabled()) {
            agent->isStopped = false;
            if (_wayPointsAttempt[size_t(wayPointInner)])
                agent->setDestination(_wayPointsAttempt[size_t(wayPointInner)]->position());
        }
        return;
    }
    if (WayPointNames::loops(wayPointsAttempt.get())) {
        wayPointInner = 0;
        if (an) {
            an->resetTrigger(ActorTriggers::shot);
            an->setTrigger(ActorTriggers::run);
        }
        _state = CivelState::run;
        if (agent) {
            agent->setEnabled(true);
            agent->isStopped = false;
            if (_wayPointsAttempt[0]) agent->setDestination(_wayPointsAttempt[0]->position());
        }
        return;
    }
    // The path is over and does not loop: he stays at the last point, and _wayAttemptEnded makes
    // nextShotSequence go on firing instead of asking for another point.
    if (an) {
        an->resetTrigger(ActorTriggers::run);
        an->setTrigger(ActorTriggers::shot);
    }
    _state = CivelState::shot;
    _wayAttemptEnded = true;
    if (agent) agent->halt();
}

eng::Vec3 CongressmanPistol::heroPosition() const {
    if (eng::Component* hero = _hero.get()) return hero->transform().position();
    return _forShot;
}

void CongressmanPistol::lookAt() {
    eng::Vec3 dir = heroPosition() - transform().position();
    // Normalising a zero-length direction would give an invalid rotation, so he keeps his facing
    // when he is on the hero's spot.
    if (glm::length(dir) < 1e-4f) return;
    eng::Quat want = eng::math::lookRotation(glm::normalize(dir));
    // Each call closes roughly a quarter of the remaining turn, about 40 degrees to 30. The blend
    // of two unit quaternions is shorter than one, hence the outer normalize.
    transform().setRotation(glm::normalize(glm::lerp(transform().rotation(), want, 0.25f)));
}

void CongressmanPistol::stopAndShot() {
    // The flag is never cleared in this class, so repeated calls from a safe area do nothing, and
    // nextShotSequence ends without a further shot.
    if (_notRunOnlyShot) return;
    _notRunOnlyShot = true;
    _state = CivelState::shot;
    if (ActorAgent* agent = _agent.get()) agent->speed = 0;
    if (eng::Animator* an = _animator.get()) an->setTrigger(ActorTriggers::shot);
    lookAt();
}

// ---- shooting ----------------------------------------------------------------------

void CongressmanPistol::effectShotPlay() {
    if (_isDead) return;
    // The clamp keeps the number at 1 or 2 whether or not range can return its upper bound.
    const int variant = std::clamp(eng::Random::range(1, 3), 1, 2);
    SoundControll::play("sound/Enemy_pistol/Enemy_revolver_" + std::to_string(variant), 1, 0, &gameObject());
    eng::ParticleSystem* muzzle = effectShot.get();
    if (muzzle) muzzle->play();
    eng::Vec3 from = muzzle ? muzzle->transform().position() : transform().position();
    ActorTools::fireTrail(*this, from, _targetForShot.get(), _forShot);
    startSequence(heroDamageSequence());
}

eng::Task CongressmanPistol::heroDamageSequence() {
    co_await eng::WaitSeconds(0.3f);
    // The hero is read after the delay, so a change of hero within those 0.3 seconds sends the
    // damage to the new one.
    if (auto* hero = dynamic_cast<SessionHero*>(_hero.get())) hero->setDamage(&transform(), false);
}

void CongressmanPistol::shotEnd(bool) {
    if (_isDead) return;
    GameControll* gc = _gc.get();
    if (gc && gc->levelEnd()) return;
    if (eng::Animator* an = _animator.get()) an->resetTrigger(ActorTriggers::shot);
    startSequence(nextShotSequence());
}

eng::Task CongressmanPistol::nextShotSequence() {
    co_await eng::WaitSeconds(shotWait);
    // Checked again because he may have died or been told to stop during the wait.
    if (_isDead || _notRunOnlyShot) co_return;
    eng::Animator* an = _animator.get();
    if (_countShot > 0) {
        _countShot -= 1;
        if (an) an->setTrigger(ActorTriggers::shot);
    } else if (!_wayAttemptEnded && civilAttemptType == CivilAttemptType::run && !_wayPointsAttempt.empty()) {
        nextPointAttempt();
    } else if (an) {
        // Reached when he stands for good: idle type, no points, or a finished path. He then
        // repeats shots without a count.
        an->setTrigger(ActorTriggers::shot);
    }
}
