#include "game/actors/BanditBase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorTools.h"
#include "game/actors/BanditMeshConteyner.h"
#include "game/actors/CarSeat.h"
#include "game/actors/HealthBarNew.h"
#include "game/actors/RagdollController.h"
#include "game/actors/SeatedColliders.h"
#include "game/actors/SwichFace.h"
#include "game/actors/WayPointNames.h"
#include "game/audio/SoundControll.h"
#include "game/core/GameControll.h"
#include "game/core/SessionCamera.h"
#include "game/core/SessionHero.h"
#include "game/core/SessionShotTrail.h"

ENG_ENUM_NAMES(BanditBase::relaxType, "idle", "walk");
ENG_ENUM_NAMES(BanditBase::attemptType, "idleShot", "run");
ENG_ENUM_NAMES(BanditBase::idleTypeEnum, "idle", "smoke", "wall_smoke", "talk", "aim");

ENG_COMPONENT(BanditBase) {
    t.field("countToDeadOnCar", &BanditBase::countToDeadOnCar);
    t.field("banditRelaxType", &BanditBase::banditRelaxType);
    t.field("idleType", &BanditBase::idleType);
    t.field("speedRelax", &BanditBase::speedRelax);
    t.field("wayPointsRelax", &BanditBase::wayPointsRelax);
    t.field("banditAttemptType", &BanditBase::banditAttemptType);
    t.field("speedAttempy", &BanditBase::speedAttempy);
    t.field("shotWait", &BanditBase::shotWait);
    t.field("wayPointsAttempt", &BanditBase::wayPointsAttempt);
    t.field("waitTimerToRunBeforeAttempt", &BanditBase::waitTimerToRunBeforeAttempt);
    t.field("deadHumanWait", &BanditBase::deadHumanWait);
    t.field("effectShot", &BanditBase::effectShot);
    t.field("effectShotBossLeft", &BanditBase::effectShotBossLeft);
    t.field("hatToThrow", &BanditBase::hatToThrow);
    t.field("key", &BanditBase::key);
    t.field("haveKey", &BanditBase::haveKey);
    t.field("mainMescCont", &BanditBase::mainMescCont);
    t.field("defenceMescCont", &BanditBase::defenceMescCont);
    t.field("twiseShow", &BanditBase::twiseShow);
    t.field("waitBehindShelter", &BanditBase::waitBehindShelter);
    t.field("countShotShelter", &BanditBase::countShotShelter);
    t.method("effectShotPlay", &BanditBase::effectShotPlay);
    t.method("shotEnd", &BanditBase::shotEnd);
    t.method("attempt", &BanditBase::attempt);
    t.method("stopAndShot", &BanditBase::stopAndShot);
    t.method("sigaOff", &BanditBase::sigaOff);
    t.method("startOnCar", &BanditBase::startOnCar);
    t.method("setCarNotRace", &BanditBase::setCarNotRace);
    t.method("swichCont", &BanditBase::swichCont);
    t.method("addDamageExplosuv", &BanditBase::addDamageExplosuv);
    t.method("startLookAt", &BanditBase::startLookAt);
}

namespace {

constexpr int kElectroPerk = SessionCamera::electroPerk;
const char* const kTriggerGoToPoint = "goToPoint";
const char* const kTriggerPointStay = "pointStay";

// The object's pose in the enemy container once its body falls away.
eng::Transform* containerOr(eng::Transform* container, eng::Transform& self) {
    return container ? container : self.parent();
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------

void BanditBase::awake() { swichSkin(); }

void BanditBase::start() { setUp(); }

void BanditBase::onDestroy() {
    if (GameControll* gc = _gc.get()) {
        gc->OnHeroChenchedEvent.remove(this, &BanditBase::heroChenge);
        gc->OnAttemptEvent.remove(this, &BanditBase::attempt);
    }
}

void BanditBase::update() {
    if (_isDead) return;
    if (freezeForPause()) return;
    aliveUpdate();
}

void BanditBase::aliveUpdate() {
    if (_isAttempt) attackUpdate();
    else relaxUpdate();
}

bool BanditBase::freezeForPause() {
    return ActorTools::freezeForPause(_gc.get(), _animator.get(), _agent.get(), _pausedEnabled, _speedForPausd);
}

// ---- looks -------------------------------------------------------------------------

void BanditBase::swichSkin() {
    eng::GameObject* body = nullptr;
    for (eng::Transform* child : transform().children())
        if (ActorTools::contains(child->name(), "body")) {
            body = &child->gameObject();
            break;
        }
    if (!body) return;
    BanditMeshConteyner* skin = (twiseShow ? defenceMescCont : mainMescCont).get();
    if (!skin) return;
    if (auto* renderer = body->getComponent<eng::MeshRenderer>()) {
        if (skin->bodyMat) renderer->setSharedMaterial(skin->bodyMat);
        if (skin->body) renderer->mesh = skin->body;
    }
    if (eng::GameObject* hat = hatToThrow.get()) {
        if (auto* renderer = hat->getComponent<eng::MeshRenderer>(); renderer && skin->hatMat)
            renderer->setSharedMaterial(skin->hatMat);
        if (auto* filter = hat->getComponent<eng::MeshFilter>(); filter && skin->hat) filter->mesh = skin->hat;
    }
}

void BanditBase::setTwiseShow() {
    twiseShow = true;
    swichSkin();
}

BanditBase::WeaponFamily BanditBase::weaponFamily() const {
    eng::ParticleSystem* muzzle = effectShot.get();
    if (!muzzle) return WeaponFamily::none;
    std::string name = ActorTools::lower(muzzle->gameObject().name());
    if (ActorTools::contains(name, "riffle")) return WeaponFamily::rifle;
    if (ActorTools::contains(name, "pistol")) return WeaponFamily::pistol;
    if (ActorTools::contains(name, "gun")) return WeaponFamily::tommyGun;
    return WeaponFamily::none;
}

// ---- set-up ------------------------------------------------------------------------

void BanditBase::setUp() {
    if (_started) return;
    countShotShelterInner = countShotShelter;
    _gc = GameControll::gameControll.get();
    GameControll* gc = _gc.get();
    if (gc && gc->CarHero()) {
        _isRace = true;
        if (eng::GameObject* hat = hatToThrow.get())
            if (auto* body = hat->getComponent<eng::Rigidbody>()) eng::destroyImmediate(body);
    }

    _started = true;
    _parentCont = ActorTools::enemyContainer();
    parseWayPoint();
    _animator = getComponent<eng::Animator>();
    _agent = getComponent<ActorAgent>();
    if (ActorAgent* agent = _agent.get()) agent->speed = speedRelax;

    if (gc) gc->OnAttemptEvent.add(this, &BanditBase::attempt);
    heroChenge();

    eng::Animator* an = _animator.get();
    if (an) an->setFloat("idleSpeed", eng::Random::range(0.5f, 1.0f));
    if (!_isRace) {
        if (banditRelaxType == relaxType::walk) {
            if (an) {
                an->setTrigger(kTriggerGoToPoint);
                an->play("walk");
            }
            wayPointInner = 0;
            _state = BanditState::walk;
            if (ActorAgent* agent = _agent.get()) {
                agent->setEnabled(true);
                if (!_wayPointsRelax.empty() && _wayPointsRelax[0]) agent->setDestination(_wayPointsRelax[0]->position());
            }
        } else {
            if (an) an->setTrigger(kTriggerPointStay);
            _state = BanditState::idle;
        }
    }

    if (eng::GameObject* spine = eng::Content::child(gameObject(), "root/hips/spine1")) _spine = &spine->transform();
    if (twiseShow) _maxHP *= 2;
    _currHP = _maxHP;

    if (_isBoss) {
        if (eng::GameObject* head = eng::Content::child(gameObject(), "root/hips/spine1/spine2/chest/neck/head"))
            _swichFace = head->getComponentInChildren<SwichFace>(true);
        if (SwichFace* face = _swichFace.get()) face->bossIdle(bossFaceType());
    } else {
        eng::GameObject* hat = hatToThrow.get();
        eng::GameObject* under = hat && hat->parentObject() ? hat->parentObject() : &gameObject();
        _swichFace = under->getComponentInChildren<SwichFace>(true);
    }

    // Without a wall behind the hero, trails go to the hero.
    _targetForShot = eng::Content::find(&gameObject(), "wallCollider", eng::Content::optional);

    const char* barPath = _isBoss ? "VFX/HP_boss" : "VFX/HP_enemy";
    if (eng::GameObject* prefab = eng::Content::prefab(&gameObject(), barPath)) {
        eng::GameObject* bar = eng::instantiate(*prefab, transform().position() + eng::Vec3(0, 2.8f, 0),
                                                eng::Quat(1, 0, 0, 0), &transform());
        if (bar) {
            _healbar = bar;
            if (auto* hb = bar->getComponent<HealthBarNew>()) hb->setEnemy(this, _isBoss, twiseShow);
            bar->setActive(false);
        }
    }

    if (gc) gc->OnHeroChenchedEvent.add(this, &BanditBase::heroChenge);
}

void BanditBase::parseWayPoint() {
    if (banditRelaxType == relaxType::walk) _wayPointsRelax = WayPointNames::points(wayPointsRelax.get());
    if (banditAttemptType != attemptType::idleShot) _wayPointsAttempt = WayPointNames::points(wayPointsAttempt.get());
}

SessionHero* BanditBase::heroHook() const { return dynamic_cast<SessionHero*>(_hero.get()); }

void BanditBase::heroChenge() {
    GameControll* gc = _gc.get();
    _hero = gc ? gc->hero.get() : nullptr;
    if (eng::Component* hero = _hero.get())
        if (eng::GameObject* aim = eng::Content::child(hero->gameObject(), "root/hips/spine1/spine2/chest/forShot")) _forShot = aim->transform().position();
}

void BanditBase::setSiga(eng::Transform* siga) { _siga = siga; }

// ---- relax -------------------------------------------------------------------------

bool BanditBase::arrived(float extra) const {
    const ActorAgent* agent = _agent.get();
    if (!agent) return false;
    return glm::length(transform().position() - agent->destination()) <= agent->stoppingDistance + extra;
}

void BanditBase::relaxUpdate() {
    if (banditRelaxType != relaxType::walk || _waitRelaxPoint) return;
    if (!arrived(0.2f)) return;
    if (wayPointInner < 0 || size_t(wayPointInner) >= _wayPointsRelax.size()) return;
    eng::Transform* point = _wayPointsRelax[size_t(wayPointInner)].get();
    if (!point) return;
    if (!WayPointNames::isWait(point->name())) {
        nextPointRelax();
        return;
    }
    _state = BanditState::idle;
    if (ActorAgent* agent = _agent.get()) {
        agent->isStopped = true;
        agent->setVelocity(eng::Vec3(0));
    }
    _waitRelaxPoint = true;
    if (eng::Animator* an = _animator.get()) {
        an->resetTrigger(kTriggerGoToPoint);
        an->setTrigger(kTriggerPointStay);
    }
    _waitRelaxTime = WayPointNames::waitSeconds(point->name());
    startSequence(relaxWaitSequence(_waitRelaxTime));
}

eng::Task BanditBase::relaxWaitSequence(float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (_isAttempt || _isDead) co_return;
    if (eng::Animator* an = _animator.get()) {
        an->resetTrigger(kTriggerPointStay);
        an->setTrigger(kTriggerGoToPoint);
    }
    if (ActorAgent* agent = _agent.get()) agent->isStopped = false;
    _state = BanditState::walk;
    nextPointRelax();
    _waitRelaxPoint = false;
}

void BanditBase::nextPointRelax() {
    if (_isDead || _wayPointsRelax.empty()) return;
    ActorAgent* agent = _agent.get();
    if (ActorTools::stepRelaxPath(_wayPointsRelax, wayPointInner, agent) != ActorTools::RelaxStep::end) return;
    if (!WayPointNames::loops(wayPointsRelax.get())) {
        if (agent) {
            agent->isStopped = true;
            agent->setVelocity(eng::Vec3(0));
        }
        if (eng::Animator* an = _animator.get()) {
            an->resetTrigger(kTriggerGoToPoint);
            an->setTrigger(kTriggerPointStay);
        }
        _state = BanditState::idle;
        _waitRelaxPoint = true;
        return;
    }
    wayPointInner = 0;
    if (agent && _wayPointsRelax[0]) agent->setDestination(_wayPointsRelax[0]->position());
}

// ---- alarm -------------------------------------------------------------------------

void BanditBase::attempt() {
    if (GameControll* gc = _gc.get()) gc->OnAttemptEvent.remove(this, &BanditBase::attempt);
    if (_isDead) return;
    if (SwichFace* face = _swichFace.get())
        face->swichAttempt(_isBoss, ActorTools::contains(ActorTools::lower(gameObject().name()), "cop"));

    if (deadHumanWait) {
        startSequence(deadManWaitSequence());
    } else if (waitTimerToRunBeforeAttempt > 0) {
        startSequence(delayedAttemptSequence());
    } else {
        if (eng::Animator* an = _animator.get()) an->setTrigger("fear");
        _isAttempt = true;
        fearEnd();
    }

    eng::Transform* siga = _siga.get();
    if (siga && siga->gameObject().activeInHierarchy()) {
        ActorTools::throwCigarette(*siga, transform().parent());
        _siga.reset();  // thrown once, however often the alarm comes back round
    }
}

eng::Task BanditBase::deadManWaitSequence() {
    eng::GameObject* other = deadHumanWait.get();
    eng::Ref<BanditBase> watched = other ? other->getComponent<BanditBase>() : nullptr;
    while (watched && !watched->IsDead()) co_await eng::WaitSeconds(_wdead);
    deadHumanWait.reset();
    attempt();
}

eng::Task BanditBase::delayedAttemptSequence() {
    co_await eng::WaitSeconds(waitTimerToRunBeforeAttempt);
    waitTimerToRunBeforeAttempt = 0;
    if (!_onCarNotRace) attempt();
}

void BanditBase::fearEnd() {
    if (_isRace) return;
    ActorAgent* agent = _agent.get();
    if (agent && !agent->enabled()) agent->setEnabled(true);
    eng::Animator* an = _animator.get();
    if (an) {
        an->resetTrigger(kTriggerGoToPoint);
        an->resetTrigger(kTriggerPointStay);
    }
    if (banditAttemptType == attemptType::run && !_wayPointsAttempt.empty()) {
        if (an) an->setTrigger("run");
        wayPointInner = 0;
        _state = BanditState::run;
        if (agent) {
            agent->setEnabled(true);
            agent->isStopped = false;
            agent->speed = speedAttempy;
            if (_wayPointsAttempt[0]) agent->setDestination(_wayPointsAttempt[0]->position());
        }
        return;
    }
    // A runner without an attack path shoots from where it stands.
    if (banditAttemptType == attemptType::run) _wayAttemptEnded = true;
    _state = BanditState::shot;
    if (agent) {
        agent->isStopped = true;
        agent->setVelocity(eng::Vec3(0));
    }
    if (an) an->setTrigger("shot");
}

// ---- attack ------------------------------------------------------------------------

void BanditBase::attackUpdate() {
    switch (_state) {
        case BanditState::run: {
            if (banditAttemptType != attemptType::run || !arrived(0.2f)) return;
            if (wayPointInner < 0 || size_t(wayPointInner) >= _wayPointsAttempt.size()) return;
            eng::Transform* point = _wayPointsAttempt[size_t(wayPointInner)].get();
            if (!point) return;
            const std::string& name = point->name();
            ActorAgent* agent = _agent.get();
            eng::Animator* an = _animator.get();
            if (WayPointNames::isShooting(name)) {
                _countShot = WayPointNames::shots(name);
                if (an) {
                    an->resetTrigger("run");
                    an->setTrigger("shot");
                }
                --_countShot;
                if (agent) {
                    agent->isStopped = true;
                    agent->setVelocity(eng::Vec3(0));
                }
                _state = BanditState::shot;
            } else if (WayPointNames::isCover(name)) {
                _countLoopToShelter = WayPointNames::coverLoops(name);
                if (agent) {
                    agent->isStopped = true;
                    agent->setVelocity(eng::Vec3(0));
                }
                _state = BanditState::waitInShalte;
                _leftOrRight = WayPointNames::coverSide(name);
                if (an) {
                    an->resetTrigger("run");
                    an->setInteger("shelterLogic", _leftOrRight);
                }
                startCoverWait();
                startSequence(settleInSequence());
            } else {
                nextPointAttempt();
            }
            return;
        }
        case BanditState::shot:
        case BanditState::shotInShalte: lookAt(); return;
        default: return;
    }
}

void BanditBase::startCoverWait() { startSequence(coverWaitSequence()); }

eng::Task BanditBase::coverWaitSequence() {
    co_await eng::WaitSeconds(waitBehindShelter);
    if (_isDead) co_return;
    _state = BanditState::shotInShalte;
    if (eng::Animator* an = _animator.get()) an->setInteger("shelterLogic", 2 * _leftOrRight);
}

eng::Task BanditBase::settleInSequence() {
    for (int i = 0; i < 15; ++i) {
        if (ActorAgent* agent = _agent.get()) {
            eng::Vec3 at = transform().position();
            transform().setPosition(at + (agent->destination() - at) * 0.1f);
        }
        turnTowards(heroPosition(), 0.25f);
        co_await eng::NextFrame();
    }
}

void BanditBase::nextPointAttempt() {
    if (_isDead || _wayPointsAttempt.empty()) return;
    ActorAgent* agent = _agent.get();
    eng::Animator* an = _animator.get();
    const size_t last = _wayPointsAttempt.size() - 1;
    const bool atEnd = size_t(wayPointInner) >= last;
    if (atEnd && !WayPointNames::loops(wayPointsAttempt.get())) {
        if (an) {
            an->resetTrigger("run");
            an->setTrigger("shot");
        }
        _state = BanditState::shot;
        _wayAttemptEnded = true;
        if (agent) {
            agent->isStopped = true;
            agent->setVelocity(eng::Vec3(0));
        }
        return;
    }
    wayPointInner = atEnd ? 0 : wayPointInner + 1;
    if (an) {
        an->resetTrigger("shot");
        an->setTrigger("run");
    }
    _state = BanditState::run;
    if (agent) {
        agent->setEnabled(true);
        agent->isStopped = false;
        if (_wayPointsAttempt[size_t(wayPointInner)])
            agent->setDestination(_wayPointsAttempt[size_t(wayPointInner)]->position());
    }
}

eng::Vec3 BanditBase::heroPosition() const {
    if (eng::Component* hero = _hero.get()) return hero->transform().position();
    return _forShot;
}

void BanditBase::turnTowards(const eng::Vec3& point, float fraction) {
    eng::Vec3 dir = point - transform().position();
    if (glm::length(dir) < 1e-4f) return;
    eng::Quat want = eng::math::lookRotation(glm::normalize(dir));
    transform().setRotation(glm::normalize(glm::lerp(transform().rotation(), want, fraction)));
}

void BanditBase::lookAt() {
    if (_damageRoration) return;
    eng::Animator* an = _animator.get();
    if (!an) return;
    std::string clip = ActorTools::lower(an->currentClipName(0));
    if (clip.empty()) return;
    if (!ActorTools::contains(clip, "shoot") && !ActorTools::contains(clip, "reload") && !ActorTools::contains(clip, "aim"))
        return;
    if (ActorAgent* agent = _agent.get()) agent->setEnabled(false);
    turnTowards(heroPosition(), 0.25f);
}

// ---- shooting ----------------------------------------------------------------------

void BanditBase::playShotSound() {
    const int variant = std::clamp(eng::Random::range(1, 3), 1, 2);
    switch (weaponFamily()) {
        case WeaponFamily::rifle:
            SoundControll::play("sound/Enemy_riffle/Enemy_rifle_" + std::to_string(variant), 1, 0, &gameObject());
            if (eng::Animator* an = _animator.get()) an->resetTrigger("shot");
            break;
        case WeaponFamily::pistol:
            SoundControll::play("sound/Enemy_pistol/Enemy_revolver_" + std::to_string(variant), 1, 0, &gameObject());
            break;
        case WeaponFamily::tommyGun:
            SoundControll::play("sound/Weapons/Enemy_tommy/Enemy_tommy", 1, 0, &gameObject());
            break;
        case WeaponFamily::none: break;
    }
}

void BanditBase::effectShotPlay(bool isBoss) {
    if (_isDead) return;
    playShotSound();

    eng::ParticleSystem* muzzle = effectShot.get();
    if (!isBoss) {
        if (muzzle) muzzle->play();
    } else if (eng::ParticleSystem* left = effectShotBossLeft.get()) {
        left->play();
        muzzle = left;
    }
    eng::Vec3 from = muzzle ? muzzle->transform().position() : transform().position();

    if (eng::GameObject* prefab = eng::Content::prefab(&gameObject(), "VFX/Bullet_trail")) {
        eng::GameObject* trail = eng::instantiate(*prefab, from, transform().rotation(), transform().parent());
        if (auto* effect = trail ? trail->getComponent<SessionShotTrail>() : nullptr) {
            eng::GameObject* wall = _targetForShot.get();
            if (wall && wall->transform().childCount() > 0) {
                const int n = int(wall->transform().childCount());
                const int pick = std::clamp(eng::Random::range(0, n), 0, n - 1);
                effect->setVector(&wall->transform().child(size_t(pick))->gameObject());
            } else {
                effect->setVector(_forShot);
            }
        }
    }
    startSequence(heroDamageSequence());
}

eng::Task BanditBase::heroDamageSequence() {
    co_await eng::WaitSeconds(0.3f);
    if (SessionHero* hero = heroHook()) hero->setDamage(&transform(), false);
}

void BanditBase::shotEnd(bool reload) {
    if (_isDead) return;
    eng::Animator* an = _animator.get();
    GameControll* gc = _gc.get();
    if (gc && gc->levelEnd()) {
        if (an) an->setTrigger("aim");
        return;
    }
    if (weaponFamily() == WeaponFamily::tommyGun) {
        if (_tomiGunToAimInner < _tomiGunToAim) {
            if (!reload) ++_tomiGunToAimInner;
            if (an) an->setTrigger("shot");
            return;
        }
        _tomiGunToAimInner = 0;
        ++_tomiGunToReloadInner;
        if (an) {
            an->resetTrigger("shot");
            an->setTrigger("aim");
        }
        startNextShotWait();
        return;
    }
    if (_state == BanditState::shotInShalte) {
        if (--countShotShelterInner > 0) return;  // the peek goes on
        countShotShelterInner = countShotShelter;
        if (_countLoopToShelter == 0) {
            if (an) an->setInteger("shelterLogic", 100);
            nextPointAttempt();
            return;
        }
        if (an) an->setInteger("shelterLogic", 3 * _leftOrRight);
        _state = BanditState::waitInShalte;
        if (_countLoopToShelter > 0) --_countLoopToShelter;
        startCoverWait();
        return;
    }
    if (an) an->resetTrigger("shot");
    startNextShotWait();
}

void BanditBase::startNextShotWait() { startSequence(nextShotSequence()); }

eng::Task BanditBase::nextShotSequence() {
    co_await eng::WaitSeconds(shotWait);
    if (_isDead) co_return;
    eng::Animator* an = _animator.get();
    auto trigger = [an](const char* name) {
        if (an) an->setTrigger(name);
    };
    const WeaponFamily family = weaponFamily();
    if (_shotToReloadRiflInner >= _shotToReloadRifl && family == WeaponFamily::rifle) {
        _shotToReloadRiflInner = 0;
        trigger("reload");
        co_return;
    }
    if (_tomiGunToReloadInner >= _tomiGunToReload && family == WeaponFamily::tommyGun && !_isBoss) {
        _tomiGunToReloadInner = 0;
        trigger("reload");
        co_return;
    }
    if (_notRunOnlyShot) {
        --_countShot;
        trigger("shot");
        co_return;
    }
    ++_shotToReloadRiflInner;
    if (_countShot <= 0) {
        if (!_wayAttemptEnded && banditAttemptType == attemptType::run) nextPointAttempt();
        else trigger("shot");
    } else {
        --_countShot;
        trigger("shot");
    }
}

void BanditBase::stopAndShot() {
    if (_notRunOnlyShot) return;
    _notRunOnlyShot = true;
    _state = BanditState::shot;
    if (ActorAgent* agent = _agent.get()) agent->speed = 0;
    if (eng::Animator* an = _animator.get()) an->setTrigger("shot");
    lookAt();
}

// ---- odds and ends -------------------------------------------------------------------

void BanditBase::sigaOff() {
    if (eng::Transform* siga = _siga.get())
        if (siga->gameObject().activeSelf()) siga->gameObject().setActive(false);
}

void BanditBase::startOnCar() {
    if (!_started) setUp();
    GameControll* gc = _gc.get();
    if (gc && gc->IsAttempt()) {
        gc->OnAttemptEvent.remove(this, &BanditBase::attempt);
        if (eng::Animator* an = _animator.get()) an->setTrigger("fear");
        _isAttempt = true;
        fearEnd();
    }
    if (eng::ParticleSystem* muzzle = effectShot.get())
        if (eng::GameObject* weapon = muzzle->gameObject().parentObject()) weapon->setActive(true);
    _onCarNotRace = false;
}

void BanditBase::swichCont() {
    if (!_parentCont) _parentCont = ActorTools::enemyContainer();
    if (eng::Transform* container = _parentCont.get()) transform().setParent(container, true);
}

void BanditBase::setKeyFalse() {
    haveKey = false;
    if (eng::GameObject* model = key.get()) {
        model->setActive(false);
        eng::destroy(model);
    }
    key.reset();
}

eng::GameObject* BanditBase::enemyContainer() const {
    eng::Transform* c = _parentCont ? _parentCont.get() : ActorTools::enemyContainer();
    return c ? &c->gameObject() : nullptr;
}

// ---- damage --------------------------------------------------------------------------

void BanditBase::addDamage(const eng::RaycastHit& hit, const eng::Vec3& gunPos, int damage, bool isShotGun,
                           bool isExplosiv, bool isExplosivBullet, bool mainBullDrob) {
    if (_isDead) return;
    if (!isShotGun && _isSetDamage) return;
    if (!_started) setUp();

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

    const int d = isShotGun && !mainBullDrob ? damage / 8 : damage;
    _currHP -= d;
    int shown = d;
    eng::Transform* hitTransform = hit.transform.get();
    if (ActorTools::isHeadHit(hitTransform)) {
        _currHP -= d;
        shown = 2 * d;
        if (_currHP <= 0)
            if (GameControll* gc = _gc.get()) gc->sheadShot(hitTransform->position() + eng::Vec3(0, 1, 0));
    }
    _currHP = std::clamp(_currHP, 0, 100000);

    if (_currHP == 0) deathByHit(hit, gunPos, isExplosiv);
    else wounded(shown, isExplosiv);

    eng::GameObject* hat = hatToThrow.get();
    if (!_isRace && hat && !hat->compareTag("Untagged")) knockHat(true);
    startSequence(damageWindowSequence());
}

eng::Task BanditBase::damageWindowSequence() {
    co_await eng::WaitSeconds(0.1f);
    _isSetDamage = false;
}

void BanditBase::deathByHit(const eng::RaycastHit& hit, const eng::Vec3& gunPos, bool isExplosiv) {
    if (auto* ragdoll = getComponent<RagdollController>()) ragdoll->EnablePhysics();
    dead();
    GameControll* gc = _gc.get();
    if (!isExplosiv && gc && gc->getPerk() == kElectroPerk) startSequence(ActorTools::lethalShock(*this, _electroEffect, "VFX/Magic/Lightning_effect"));

    eng::Rigidbody* body = hit.rigidbody.get();
    eng::Transform* hitTransform = hit.transform.get();
    const bool hatHit = hitTransform && ActorTools::contains(hitTransform->name(), "hat");
    eng::Vec3 push(0);
    if (hitTransform) push = _power * (hitTransform->position() - gunPos) + eng::Vec3(0, 250, 0);
    if (body && hatHit && hitTransform->parent())
        if (auto* head = hitTransform->parent()->gameObject().getComponent<eng::Rigidbody>()) head->addForce(push);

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

void BanditBase::wounded(int shown, bool isExplosiv) {
    if (eng::GameObject* bar = _healbar.get()) {
        if (_isDead || _isRace) bar->setActive(false);
        else if (auto* hb = bar->getComponent<HealthBarNew>()) hb->setDamage();
    }
    if (!_isRace) showDamageNumber(shown);
    if (_onCarNotRace) return;
    GameControll* gc = _gc.get();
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
        if (n == "hips" || n == "Revolver" || n == "ShotGun" || n == "TommyGun" || ActorTools::contains(n, "thigh")) continue;
        limbs.emplace_back(&body->transform());
    }
    std::vector<eng::Collider*> colliders = getComponentsInChildren<eng::Collider>(true);
    ActorTools::lightning(_electroEffect, transform(), "VFX/Lightning");

    for (float passed = 0; passed <= 1.5f; passed += eng::Time::fixedDeltaTime()) {
        if (eng::Animator* an = _animator.get()) an->setEnabled(false);
        if (ActorAgent* agent = _agent.get(); agent && agent->isOnNavMesh()) agent->isStopped = true;
        ActorTools::moveLightning(_electroEffect.get(), colliders);
        for (auto& limb : limbs)
            if (limb) ActorTools::twitch(*limb);
        co_await eng::WaitFixedStep();
    }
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
    _isDead = true;
    if (SwichFace* face = _swichFace.get())
        face->swichDead(_isBoss, ActorTools::contains(ActorTools::lower(gameObject().name()), "cop"));
    if (eng::GameObject* bar = _healbar.get()) bar->setActive(false);
    if (eng::ParticleSystem* muzzle = effectShot.get())
        if (eng::GameObject* weapon = muzzle->gameObject().parentObject())
            weapon->transform().setParent(containerOr(_parentCont.get(), transform()), true);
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

void BanditBase::addDamageExplosuv(bool skip) {
    if (_isDead) return;
    if (_isBoss && !skip) {
        GameControll* gc = _gc.get();
        SessionHero* hero = heroHook();
        const int heroDamage = hero ? hero->getDamage() : (gc ? gc->damageHero : 0);
        addDamage(eng::RaycastHit{}, transform().position(), 2 * heroDamage, false, true, false, false);
        return;
    }
    if (_deadOnCar) return;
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
