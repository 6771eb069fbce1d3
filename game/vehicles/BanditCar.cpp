/*
 * Runs a bandit from the moment he is seated in a car until he climbs out or dies. startCar
 * freezes his seat's clip; the shooting cycle waits for a clear line to the hero and lets the clip
 * run, and its events fire the shot and restart the cycle through shotEndCar. getOut moves him to
 * a point until endAnim sets _andAnim, unlinks the seat and hands him over to BanditBase and
 * ActorAgent. The hero is looked up again whenever GameControll reports a change.
 */
#include "game/vehicles/BanditCar.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorTools.h"
#include "game/actors/BanditBase.h"
#include "game/actors/RagdollController.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/core/SessionHero.h"
#include "game/core/SessionShotTrail.h"
#include "game/vehicles/CarBanditHelper.h"
#include "game/vehicles/CarDriver.h"
#include "game/vehicles/CarForCity_v2.h"
#include "game/vehicles/EnemyConteiner.h"
#include "game/vehicles/EnemyConteinerRace.h"

ENG_COMPONENT(BanditCar) {
    t.method("shotEndCar", &BanditCar::shotEndCar);
    t.method("effectShotPlayCar", &BanditCar::effectShotPlayCar);
    t.method("endAnim", &BanditCar::endAnim);
    t.method("stopShoot", &BanditCar::stopShoot);
    t.method("starShoot", &BanditCar::starShoot);
    t.method("deadOnCar", &BanditCar::deadOnCar);
}

namespace {
constexpr int kShotIgnoredLayer = 30;
const char* const kNeck = "root/hips/spine1/spine2/chest/neck";
}  // namespace

void BanditCar::startCar(const std::string& name, eng::GameObject* car, bool isRace) {
    _type = name;
    _car = car;
    _anim = getComponent<eng::Animator>();
    _bandit = getComponent<BanditBase>();
    // Fetches the current hero now; the event subscribed to below only covers later changes.
    heroChenge();
    if (eng::GameObject* neck = eng::Content::child(gameObject(), kNeck)) _head = &neck->transform();
    if (eng::Animator* an = _anim.get()) {
        an->setBool("onRace", isRace);
        // The seat's name doubles as the clip's name. Speed 0 holds the pose until a shot or
        // getOut sets it running.
        an->play(name);
        an->speed = 0;
    }
    _isRase = isRace;
    if (eng::Transform* neck = _head.get()) {
        // The head shrinks into the seat; it stays where it is, hit box and all.
        _headPosStart = neck->position();
        neck->setLocalScale(eng::Vec3(0.74f));
    }
    if (BanditBase* b = _bandit.get()) {
        if (eng::ParticleSystem* fx = b->effectShot.get())
            if (eng::GameObject* weapon = fx->gameObject().parentObject()) {
                // The weapon is the parent of the shot effect. A driver's is hidden, and it is
                // made kinematic so that physics doesn't pull it from the hand.
                if (name == "driver") weapon->setActive(false);
                if (auto* rb = weapon->getComponent<eng::Rigidbody>()) rb->isKinematic = true;
            }
        if (!isRace) b->setCarNotRace();
        b->sigaOff();
    }
    // The flag keeps a second startCar from subscribing twice, and tells onDestroy whether there
    // is anything to remove.
    if (GameControll* gc = GameControll::gameControll.get(); gc && !_subscribed) {
        gc->OnHeroChenchedEvent.add(this, &BanditCar::heroChenge);
        _subscribed = true;
    }
    // Only a race passenger starts shooting from here; other seats need an outside call to
    // shotEndCar.
    if (isRace && name == "passanger") shotEndCar();
}

void BanditCar::onDestroy() {
    if (GameControll* gc = GameControll::gameControll.get(); gc && _subscribed)
        gc->OnHeroChenchedEvent.remove(this, &BanditCar::heroChenge);
}

void BanditCar::heroChenge() {
    GameControll* gc = GameControll::gameControll.get();
    _hero = gc ? gc->hero.get() : nullptr;
}

eng::Vec3 BanditCar::heroPoint() const {
    if (eng::Component* h = _hero.get()) return h->transform().position();
    // Without a hero the aim is a point 10 units straight ahead, so callers always get a position.
    return transform().position() + transform().forward() * 10.0f;
}

eng::Vec3 BanditCar::muzzle() const {
    BanditBase* b = _bandit.get();
    eng::ParticleSystem* fx = b ? b->effectShot.get() : nullptr;
    // Without a shot effect, a point 1.2 above the bandit's origin stands in for the barrel.
    return fx ? fx->transform().position() : transform().position() + eng::Vec3(0, 1.2f, 0);
}

// The line is clear only if the nearest thing hit bears one of the three names below. Hitting
// nothing within 350 units counts as blocked.
bool BanditCar::clearLine() const {
    const eng::Vec3 from = muzzle();
    const eng::Vec3 dir = heroPoint() - from;
    // Hero and muzzle in the same spot give no direction to cast along.
    if (glm::length(dir) < 1e-4f) return false;
    // The inverted mask hits every layer except 30.
    std::vector<eng::RaycastHit> hits = eng::Physics::raycastAll(from, dir, 350, ~(1 << kShotIgnoredLayer));
    // Only the first hit is judged, so the nearest must come first.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    if (hits.empty()) return false;
    const eng::GameObject* first = hits[0].collider ? &hits[0].collider->gameObject() : nullptr;
    if (!first) return false;
    const std::string& n = first->name();
    return n == "rule_1" || n == "rule_2" || n == "checkRayEnemy";
}

void BanditCar::shotEndCar() {
    // Freezes the clip where it ended and replaces the running cycle, so a bandit has one cycle at
    // a time even if this is called twice.
    if (eng::Animator* an = _anim.get()) an->speed = 0;
    if (_cycle) stopSequence(_cycle);
    _cycle = startSequence(shootCycleSequence());
}

eng::Task BanditCar::shootCycleSequence() {
    co_await eng::WaitSeconds(eng::Random::range(2.3f, 2.6f));
    for (;;) {
        BanditBase* b = _bandit.get();
        // Checked again after each wait, since the bandit may have died in the meantime.
        if (!b || b->IsDead()) co_return;
        if (clearLine() && _canShootTrigger) {
            // The shooting clip plays; its events fire and call us again at its end.
            if (eng::Animator* an = _anim.get()) an->speed = 1;
            co_await eng::WaitSeconds(1);
            co_return;
        }
        // Blocked or not yet allowed to shoot: look again in a second, without the longer opening
        // pause.
        co_await eng::WaitSeconds(1);
    }
}

void BanditCar::effectShotPlayCar() {
    BanditBase* b = _bandit.get();
    if (!b || b->IsDead()) return;
    ++_shots;
    eng::ParticleSystem* fx = b->effectShot.get();
    if (fx) {
        fx->play();
        const std::string& n = fx->gameObject().name();
        // Yields "1" or "2" for the sound file's ending; the clamp holds it there even if range
        // could return 3.
        const std::string variant = std::to_string(std::clamp(eng::Random::range(1, 3), 1, 2));
        // The effect object's name chooses the sound, with case mattering and the first match
        // winning; a name with none of the three words plays silently.
        if (n.find("Riffle") != std::string::npos) SoundControll::play("sound/Enemy_riffle/Enemy_rifle_" + variant, 1, 0, &gameObject());
        else if (n.find("pistol") != std::string::npos) SoundControll::play("sound/Enemy_pistol/Enemy_revolver_" + variant, 1, 0, &gameObject());
        else if (n.find("gun") != std::string::npos) SoundControll::play("sound/Weapons/Enemy_tommy/Enemy_tommy", 1, 0, &gameObject());
    }
    if (eng::GameObject* prefab = eng::Content::prefab(&gameObject(), "VFX/Bullet_trail")) {
        eng::GameObject* trail = eng::ObjectPool::take(*prefab, muzzle(), transform().rotation(), transform().parent());
        if (auto* effect = trail ? trail->getComponent<SessionShotTrail>() : nullptr) {
            // A little scatter round the hero.
            const eng::Vec3 spread(eng::Random::range(-0.3f, 0.3f), eng::Random::range(-0.3f, 0.3f), 0);
            effect->setVector(heroPoint() + spread);
        }
    }
    // The hit doesn't depend on the trail: the scatter above is only for show, and damage follows
    // even without the prefab.
    startSequence(damageSequence());
}

eng::Task BanditCar::damageSequence() {
    co_await eng::WaitSeconds(0.3f);
    BanditBase* b = _bandit.get();
    // A bandit killed within the 0.3 seconds after firing does no damage.
    if (b && b->IsDead()) co_return;
    if (auto* h = dynamic_cast<SessionHero*>(_hero.get())) h->setDamage(&transform(), false);
}

void BanditCar::getOut(const eng::Vec3& point) {
    // Lets the frozen clip run on, since endAnim is what ends the loop in getOutSequence.
    if (eng::Animator* an = _anim.get()) an->speed = 1;
    startSequence(getOutSequence(point));
}

eng::Task BanditCar::getOutSequence(eng::Vec3 point) {
    while (!_andAnim) {
        BanditBase* b = _bandit.get();
        if (!b || b->IsDead()) co_return;
        // Covers 5% of the remaining distance per frame: from 10 units away, 9.5 are left, then
        // 9.025. It slows down near the point and may stop short of it when the clip ends.
        transform().setPosition(eng::math::lerp(transform().position(), point, 0.05f));
        if (eng::Transform* neck = _head.get())
            neck->setLocalScale(eng::math::lerp(neck->localScale(), eng::Vec3(1), 0.05f));
        co_await eng::NextFrame();
    }
    // The easing never quite reaches full size, so the head is set to it at the end.
    if (eng::Transform* neck = _head.get()) neck->setLocalScale(eng::Vec3(1));
}

void BanditCar::endAnim() {
    // The handover happens once; a repeated event would unlink the seat and start the walk again.
    if (_andAnim) return;
    _andAnim = true;
    if (eng::Transform* enemies = ActorTools::enemyContainer()) transform().setParent(enemies, true);
    if (BanditBase* b = _bandit.get()) b->setEnabled(true);
    if (auto* agent = getComponent<ActorAgent>()) agent->setEnabled(true);
    // Includes colliders on inactive children, so the whole body becomes solid once he is out of
    // the car.
    for (eng::Collider* c : getComponentsInChildren<eng::Collider>(true)) c->isTrigger = false;
    setEnabled(false);
    if (eng::GameObject* car = _car.get())
        if (auto* seats = car->getComponent<EnemyConteiner>()) seats->unlinkCar(_type);
    if (eng::Animator* an = _anim.get()) {
        an->speed = 1;
        an->play("walk");
    }
    // Called last, when he is enabled, off the seat and already in his walk clip.
    if (BanditBase* b = _bandit.get()) b->startOnCar();
}

// Tells the car about a death in it; `expl` marks one caused by an explosion. What follows depends
// on the seat, and for a driver on the first car component found.
void BanditCar::deadOnCar(bool expl) {
    eng::GameObject* car = _car.get();
    if (!car) return;
    if (_type == "driver") {
        // CarDriver and CarForCity_v2 react to either kind of death, CarBanditHelper only when
        // there was no explosion.
        if (auto* driver = car->getComponent<CarDriver>()) driver->stop();
        else if (auto* v2 = car->getComponent<CarForCity_v2>()) v2->driverDead();
        else if (auto* helper = car->getComponent<CarBanditHelper>(); helper && !expl) helper->driverDead(false);
        return;
    }
    // Past this point he is a passenger, and an explosion needs no further reaction from his seat.
    if (expl) return;
    if (_isRase) {
        // In a race the right door opens and the seats are told of the shot; elsewhere his ragdoll
        // just loses its velocity.
        if (auto* seats = car->getComponent<EnemyConteinerRace>()) {
            seats->openDor("right");
            seats->driverShot();
        }
    } else if (auto* ragdoll = getComponent<RagdollController>()) {
        ragdoll->clearVelocity();
    }
}
