// BanditBase, its damage and death: hits and their wounds, the electro and
// flinch reactions, the body falling into a ragdoll and what it drops. The
// state machine is in BanditBase.cpp.
#include "engine/core/ContentLoader.h"
#include "engine/physics/MeshCollider.h"
#include "game/actors/BanditBase.h"
#include "game/actors/SwichFace.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorTools.h"
#include "game/actors/CarSeat.h"
#include "game/actors/HealthBarNew.h"
#include "game/actors/RagdollController.h"
#include "game/actors/SeatedColliders.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/core/SessionCamera.h"
#include "game/core/SessionHero.h"

namespace {

// Turns hits into lost health and then into a wound reaction or a death. Shots enter through
// addDamage, which goes on to wounded while health remains and to deathByHit once it is 0. Blasts
// enter through addDamageExplosuv, which kills outright, except that a boss can be sent back
// through addDamage. Both deadly paths reach dead, which sets _isDead and raises the death event
// once. The flinch and the electric shock run over many frames, each behind its own flag so that a
// wound cannot start it twice.
constexpr int kElectroPerk = SessionCamera::electroPerk;

// The object's pose in the enemy container once its body falls away.
eng::Transform* containerOr(eng::Transform* container, eng::Transform& self) {
    // Without a container the piece goes to the body's own parent, so it comes off the body either
    // way.
    return container ? container : self.parent();
}

}  // namespace

// ---- damage --------------------------------------------------------------------------

void BanditBase::addDamage(const eng::RaycastHit& hit, const eng::Vec3& gunPos, int damage, bool isShotGun,
                           bool isExplosiv, bool isExplosivBullet, bool mainBullDrob) {
    if (_isDead) return;
    // Shotgun hits skip the window so that several pellets of one shot can count; other hits
    // inside it are dropped.
    if (!isShotGun && _isSetDamage) return;
    if (!_started) setUp();

    // For a racing rider the number of hits decides, not the damage. Health is refilled on each
    // hit, so with countToDeadOnCar at 5 the first four leave him alive and the fifth sets health
    // to 0.
    if (_isRace) {
        _currHP = 1000000;
        if (--countToDeadOnCar <= 0) {
            _currHP = 0;
            swichCont();
            makeCollidersSolid();
            _deadOnCar = true;
            reportDeadOnCar(false);
        }
    } else {
        countToDeadOnCar = 0;
    }
    if (!isExplosivBullet) _isSetDamage = true;

    // Integer division drops the remainder: a pellet of damage 50 takes 6, and one below 8 takes
    // nothing.
    const int d = isShotGun && !mainBullDrob ? damage / 8 : damage;
    _currHP -= d;
    int shown = d;
    eng::Transform* hitTransform = hit.transform.get();
    // A head hit takes the same amount again, so 6 becomes 12. The head shot is reported only when
    // it kills.
    if (ActorTools::isHeadHit(hitTransform)) {
        _currHP -= d;
        shown = 2 * d;
        if (_currHP <= 0)
            if (GameControll* gc = _gc.get()) gc->sheadShot(hitTransform->position() + eng::Vec3(0, 1, 0));
    }
    // Overkill is cut to exactly 0 (10 - 15 gives -5, then 0), which the equality test below
    // relies on.
    _currHP = std::clamp(_currHP, 0, 100000);

    if (_currHP == 0) deathByHit(hit, gunPos, isExplosiv);
    else wounded(shown, isExplosiv);

    eng::GameObject* hat = hatToThrow.get();
    // The Untagged mark is set by knockHat, so later hits leave a fallen hat alone. This follows
    // deathByHit, which still needs the hat's parent to find the head.
    if (!_isRace && hat && !hat->compareTag("Untagged")) knockHat(true);
    startSequence(damageWindowSequence());
}

eng::Task BanditBase::damageWindowSequence() {
    co_await eng::WaitSeconds(0.1f);
    _isSetDamage = false;
}

// Switches the ragdoll on before adding forces, because a kinematic body would ignore them. A hit
// without a transform or body, such as a blast on a boss, kills without a push.
void BanditBase::deathByHit(const eng::RaycastHit& hit, const eng::Vec3& gunPos, bool isExplosiv) {
    if (auto* ragdoll = getComponent<RagdollController>()) ragdoll->EnablePhysics();
    dead();
    GameControll* gc = _gc.get();
    if (!isExplosiv && gc && gc->getPerk() == kElectroPerk) startSequence(ActorTools::lethalShock(*this, _electroEffect, "VFX/Magic/Lightning_effect"));

    eng::Rigidbody* body = hit.rigidbody.get();
    eng::Transform* hitTransform = hit.transform.get();
    const bool hatHit = hitTransform && ActorTools::contains(hitTransform->name(), "hat");
    eng::Vec3 push(0);
    // The push runs from the gun to the struck part and grows with distance, plus a fixed lift.
    // With _power at 10, a part 20 units ahead along z at gun height gets (0, 250, 200).
    if (hitTransform) push = _power * (hitTransform->position() - gunPos) + eng::Vec3(0, 250, 0);
    if (body && hatHit && hitTransform->parent())
        if (auto* head = hitTransform->parent()->gameObject().getComponent<eng::Rigidbody>()) head->addForce(push);

    // This rider loses health like a bandit on foot, but his death goes to the seat as well.
    // Setting _deadOnCar here also cancels the push below.
    if (_onCarNotRace) {
        if (eng::GameObject* hat = hatToThrow.get()) hat->setActive(false);
        makeCollidersSolid();
        _deadOnCar = true;
        reportDeadOnCar(false);
    }
    if (body && hitTransform && !hatHit && !_deadOnCar) body->addForce(push);

    if (ActorAgent* agent = _agent.get()) {
        agent->speed = 0;
        agent->setEnabled(false);
    }
    vibrate();
    if (gc && !gc->isTommyGanLevel)
        if (SessionHero* hero = heroHook()) hero->vampereKill();
}

// Shows the hit, then picks one body reaction. A racing rider gets no bar or number, since his
// health is refilled on each hit and says nothing.
void BanditBase::wounded(int shown, bool isExplosiv) {
    if (eng::GameObject* bar = _healbar.get()) {
        if (_isDead || _isRace) bar->setActive(false);
        else if (auto* hb = bar->getComponent<HealthBarNew>()) hb->setDamage();
    }
    if (!_isRace) showDamageNumber(shown);
    if (_onCarNotRace) return;
    GameControll* gc = _gc.get();
    // While a shock runs, further electric hits start neither a second shock nor a flinch.
    // Explosive hits flinch even with the perk.
    if (gc && gc->getPerk() == kElectroPerk && !isExplosiv) {
        if (!_electroEffectStart) startSequence(electroShockSequence());
    } else if (!_damageRoration) {
        startSequence(flinchSequence());
    }
}

void BanditBase::showDamageNumber(int shown) {
    GameControll* gc = _gc.get();
    if (gc && gc->HideUIDebug()) return;
    eng::GameObject* prefab = eng::Content::prefab(&gameObject(), "VFX/textDamage");
    if (!prefab) return;
    const float r1 = eng::Random::range(-1.0f, 1.0f);
    const float r2 = eng::Random::range(-3.0f, -1.0f);
    // Both random values are negated, so r2 = -2 lifts the number by 2. The scatter keeps quick
    // hits from covering each other.
    eng::Vec3 at = transform().position() + eng::Vec3(-r1, -r2, -2.0f);
    eng::GameObject* number = eng::instantiate(*prefab, at, eng::Quat(1, 0, 0, 0), transform().parent());
    if (!number) return;
    number->transform().lookAt(heroPosition());
    if (auto* text = number->getComponentInChildren<eng::Text>(true)) text->text = std::to_string(shown);
}

void BanditBase::knockHat(bool withImpulse) {
    eng::GameObject* hat = hatToThrow.get();
    if (!hat) return;
    hat->transform().setParent(containerOr(_parentCont.get(), transform()), true);
    hat->setTag("Untagged");
    if (auto* collider = hat->getComponent<eng::MeshCollider>()) collider->isTrigger = false;
    if (auto* body = hat->getComponent<eng::Rigidbody>()) {
        // Must come before the explosion force, which a kinematic body ignores. The shifted centre
        // varies the direction of flight.
        body->isKinematic = false;
        if (withImpulse) {
            eng::Vec3 centre = transform().position() +
                               eng::Vec3(eng::Random::range(-0.2f, 0.2f), 0, eng::Random::range(-0.2f, 0.2f));
            body->addExplosionForce(10.0f, centre, 4.0f, 2.0f);
        }
    }
}

void BanditBase::makeCollidersSolid() {
    if (auto* boxes = getComponent<SeatedColliders>()) {
        boxes->makeSolidForGood();
        return;
    }
    for (eng::Collider* c : getComponentsInChildren<eng::Collider>(true)) c->isTrigger = false;
}

void BanditBase::reportDeadOnCar(bool explosion) {
    if (auto* seated = getComponent<CarSeat>()) seated->deadOnCar(explosion);
}

void BanditBase::vibrate() { ActorTools::vibrate(); }

// Tilts the body by 12 steps of 2.5, 30 in total, and takes the same steps back about the same
// axis. It counts frames, so at 60 frames per second it lasts 0.4 s. The agent's up axis is
// released meanwhile so that it does not work against the tilt.
eng::Task BanditBase::flinchSequence() {
    _damageRoration = true;
    if (ActorAgent* agent = _agent.get()) agent->updateUpAxis = false;
    const float r1 = eng::Random::range(0.0f, 100.0f);
    const float r2 = eng::Random::range(0.0f, 100.0f);
    const float step = r1 > 50 ? 2.5f : -2.5f;
    const eng::Vec3 axis = r2 > 50 ? eng::Vec3(0, 1, 0) : eng::Vec3(1, 0, 0);
    for (int i = 0; i < 12; ++i) {
        transform().rotate(axis, step);
        co_await eng::NextFrame();
    }
    for (int i = 0; i < 12; ++i) {
        transform().rotate(axis, -step);
        co_await eng::NextFrame();
    }
    _damageRoration = false;
    if (ActorAgent* agent = _agent.get()) agent->updateUpAxis = true;
}

eng::Task BanditBase::electroShockSequence() {
    _electroEffectStart = true;
    std::vector<eng::Ref<eng::Transform>> limbs;
    for (eng::Rigidbody* body : getComponentsInChildren<eng::Rigidbody>(true)) {
        const std::string& n = body->gameObject().name();
        // Hips, thighs and weapons are left out of the twitching.
        if (n == "hips" || n == "Revolver" || n == "ShotGun" || n == "TommyGun" || ActorTools::contains(n, "thigh")) continue;
        limbs.emplace_back(&body->transform());
    }
    std::vector<eng::Collider*> colliders = getComponentsInChildren<eng::Collider>(true);
    ActorTools::lightning(_electroEffect, transform(), "VFX/Lightning");

    // Animator and agent are held off again on each physics step, so anything that switches them
    // on during the 1.5 s is overruled.
    for (float passed = 0; passed <= 1.5f; passed += eng::Time::fixedDeltaTime()) {
        if (eng::Animator* an = _animator.get()) an->setEnabled(false);
        if (ActorAgent* agent = _agent.get(); agent && agent->isOnNavMesh()) agent->isStopped = true;
        ActorTools::moveLightning(_electroEffect.get(), colliders);
        for (auto& limb : limbs)
            if (limb) ActorTools::twitch(*limb);
        co_await eng::WaitFixedStep();
    }
    // If he died during the shock, the animator stays off and the agent stopped, leaving the body
    // to the ragdoll.
    if (!_isDead) {
        if (eng::Animator* an = _animator.get()) an->setEnabled(true);
        if (ActorAgent* agent = _agent.get(); agent && agent->isOnNavMesh()) agent->isStopped = false;
    }
    ActorTools::hideLightning(_electroEffect.get());
    _electroEffectStart = false;
}

// ---- death ---------------------------------------------------------------------------

void BanditBase::dead() {
    if (_isDead) return;
    // Set before the event at the end, so a listener that calls back into dead or addDamage
    // returns at once.
    _isDead = true;
    if (SwichFace* face = _swichFace.get())
        face->swichDead(_isBoss, ActorTools::contains(ActorTools::lower(gameObject().name()), "cop"));
    if (eng::GameObject* bar = _healbar.get()) bar->setActive(false);
    if (eng::ParticleSystem* muzzle = effectShot.get())
        if (eng::GameObject* weapon = muzzle->gameObject().parentObject())
            weapon->transform().setParent(containerOr(_parentCont.get(), transform()), true);
    // The position is read before the carried key is destroyed, because the flying key starts from
    // there.
    if (eng::GameObject* model = key.get(); haveKey && model) {
        eng::Vec3 at = model->transform().position();
        eng::destroy(model);
        key.reset();
        if (eng::GameObject* prefab = eng::Content::prefab(&gameObject(), "prefab/Drop/Key_Fly"))
            eng::instantiate(*prefab, at, eng::Quat(1, 0, 0, 0));
        else
            eng::Debug::logWarning("BanditBase: no flying key 'prefab/Drop/Key_Fly'; the key is lost");
    }
    OnDeadEvent.raise();
}

// A boss takes twice the hero's damage unless skip is set: with damage 40 and 200 health he keeps
// 120. Anyone else dies at once, whatever his health.
void BanditBase::addDamageExplosuv(bool skip) {
    if (_isDead) return;
    if (_isBoss && !skip) {
        GameControll* gc = _gc.get();
        SessionHero* hero = heroHook();
        const int heroDamage = hero ? hero->getDamage() : (gc ? gc->damageHero : 0);
        addDamage(eng::RaycastHit{}, transform().position(), 2 * heroDamage, DamageFlags{.isExplosiv = true});
        return;
    }
    if (_deadOnCar) return;
    // A bandit not yet set up is treated as a rider blown up in his car: he is set up first, then
    // reported to the seat as killed by a blast.
    if (!_started) {
        setUp();
        _currHP = 0;
        swichCont();
        _deadOnCar = true;
        reportDeadOnCar(true);
    }
    makeCollidersSolid();
    if (auto* ragdoll = getComponent<RagdollController>()) ragdoll->EnablePhysics();
    dead();
    if (ActorAgent* agent = _agent.get()) {
        agent->speed = 0;
        agent->setEnabled(false);
    }
    if (!_isRace && hatToThrow) knockHat(false);
}
