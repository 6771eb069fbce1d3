// BanditBase, its state machine: relax paths, the alarm, the attack path,
// cover and shooting. Damage and death are in BanditBaseDamage.cpp.
#include "game/actors/BanditBase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Check.h"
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
#include "engine/render/ComponentList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorTools.h"
#include "game/actors/ActorTriggers.h"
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

ENG_ENUM_NAMES(BanditBase::relaxType, "idle", "walk");
ENG_ENUM_NAMES(BanditBase::attemptType, "idleShot", "run");
ENG_ENUM_NAMES(BanditBase::idleTypeEnum, "idle", "smoke", "wall_smoke", "talk", "aim");

// The strings are the names that lookups by reflection use, and they are separate from the C++
// identifiers. Renaming a member here leaves its string as it was, while changing the string
// changes the name that data and callers must use.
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

// ---- lifecycle -------------------------------------------------------------------

// Listed for the whole life of the object, enabled or not.
BanditBase::BanditBase() { eng::ComponentList<BanditBase>::add(this); }
BanditBase::~BanditBase() { eng::ComponentList<BanditBase>::remove(this); }
const std::vector<BanditBase*>& BanditBase::instances() { return eng::ComponentList<BanditBase>::items(); }

// The skin depends on the serialized fields alone, so it can be put on before setUp() has looked
// up the animator, the agent or the level.
void BanditBase::awake() { swichSkin(); }

// startOnCar() may already have run the set-up, in which case this call returns at once.
void BanditBase::start() { setUp(); }

// Both handlers hold a raw pointer to this bandit, so they must be off the events before it goes.
// The alarm handler may have been removed already by attempt() or startOnCar().
void BanditBase::onDestroy() {
    if (GameControll* gc = _gc.get()) {
        gc->OnHeroChenchedEvent.remove(this, &BanditBase::heroChenge);
        gc->OnAttemptEvent.remove(this, &BanditBase::attempt);
    }
}

// Death is tested first, so the pause handling leaves a dead bandit's animator and agent alone.
// While the game is paused neither the relax nor the attack logic runs.
void BanditBase::update() {
    if (_isDead) return;
    if (freezeForPause()) return;
    aliveUpdate();
}

// The alarm is the one switch between the two halves of the state machine. attempt() sets
// _isAttempt once its waits are over, and startOnCar() sets it directly.
void BanditBase::aliveUpdate() {
    if (_isAttempt) attackUpdate();
    else relaxUpdate();
}

bool BanditBase::freezeForPause() {
    return ActorTools::freezeForPause(_gc.get(), _animator.get(), _agent.get(), _pausedEnabled, _speedForPausd);
}

// ---- looks -------------------------------------------------------------------------

void BanditBase::swichSkin() {
    // The first child with "body" in its name wins. The name is not lowered first, unlike in
    // weaponFamily().
    eng::GameObject* body = nullptr;
    for (eng::Transform* child : transform().children())
        if (ActorTools::contains(child->name(), "body")) {
            body = &child->gameObject();
            break;
        }
    if (!body) return;
    // A bandit with twiseShow wears the defence set, others the main set. Each mesh or material is
    // replaced only if the set has one, so a partly filled set keeps the rest of the prefab's
    // look.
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

// This changes the flag and the look. The doubled health is worked out in setUp(), so the flag
// must be set before that to count there.
void BanditBase::setTwiseShow() {
    twiseShow = true;
    swichSkin();
}

// The family is read from the name of the muzzle effect's object, in lower case. The tests run in
// order and the first match wins: a name holding both "pistol" and "gun" is a pistol. Without a
// muzzle effect the bandit has no family, and so no shot sound.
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
    // Both start() and startOnCar() come here, in either order. A second run would subscribe the
    // handlers again, double the health again and hang up a second bar.
    if (_started) return;
    countShotShelterInner = countShotShelter;
    _gc = GameControll::gameControll.get();
    GameControll* gc = _gc.get();
    // A hero in a car marks the level as a race. The hat then loses its body at once, and the race
    // flag keeps the set-up and fearEnd() from choosing a walking or shooting state.
    if (gc && gc->CarHero()) {
        _isRace = true;
        if (eng::GameObject* hat = hatToThrow.get())
            if (auto* body = hat->getComponent<eng::Rigidbody>()) eng::destroyImmediate(body);
    }

    _started = true;
    _parentCont = ActorTools::enemyContainer();
    parseWayPoint();
    _animator = getComponent<eng::Animator>();
    ENG_CHECK(_animator, &gameObject(), "no Animator");
    _agent = getComponent<ActorAgent>();
    if (ActorAgent* agent = _agent.get()) agent->speed = speedRelax;

    // The alarm handler is added here and taken off again by the first call of attempt(), so the
    // event starts each bandit once.
    if (gc) gc->OnAttemptEvent.add(this, &BanditBase::attempt);
    heroChenge();

    eng::Animator* an = _animator.get();
    // Each bandit draws its own idle speed, from 0.5 to 1, so that a group does not move in step.
    if (an) an->setFloat("idleSpeed", eng::Random::range(0.5f, 1.0f));
    if (!_isRace) {
        if (banditRelaxType == relaxType::walk) {
            if (an) {
                an->setTrigger(ActorTriggers::goToPoint);
                an->play("walk");
            }
            // The walk begins with point 0 as its goal. With an empty path the state is still
            // walk, but no destination is given and relaxUpdate() stops at its range check.
            wayPointInner = 0;
            _state = BanditState::walk;
            if (ActorAgent* agent = _agent.get()) {
                agent->setEnabled(true);
                if (!_wayPointsRelax.empty() && _wayPointsRelax[0]) agent->setDestination(_wayPointsRelax[0]->position());
            }
        } else {
            if (an) an->setTrigger(ActorTriggers::pointStay);
            _state = BanditState::idle;
        }
    }

    if (eng::GameObject* spine = eng::Content::child(gameObject(), "root/hips/spine1")) _spine = &spine->transform();
    // The doubling must come before the copy into _currHP, or the bandit would start with half of
    // its maximum.
    if (twiseShow) _maxHP *= 2;
    _currHP = _maxHP;

    // A boss has its face under the head bone and shows the boss idle face from the start. For the
    // others the search begins at the hat's parent, or at the whole bandit if there is no hat or
    // the hat has no parent.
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
        // The bar hangs 2.8 above the bandit's origin and is its child, so it moves along and goes
        // with it. It is told its enemy first and then starts out hidden.
        eng::GameObject* bar = eng::instantiate(*prefab, transform().position() + eng::Vec3(0, 2.8f, 0),
                                                eng::Quat(1, 0, 0, 0), &transform());
        if (bar) {
            _healbar = bar;
            if (auto* hb = bar->getComponent<HealthBarNew>()) hb->setEnemy(this, _isBoss, twiseShow);
            bar->setActive(false);
        }
    }

    // The direct call above covered the hero of this moment; the event covers each later change.
    if (gc) gc->OnHeroChenchedEvent.add(this, &BanditBase::heroChenge);
}

// A path is parsed only for a bandit that will use it. For the others the list is not filled here,
// and the code that walks the paths tests for an empty list or a bad index before it reads a
// point.
void BanditBase::parseWayPoint() {
    if (banditRelaxType == relaxType::walk) _wayPointsRelax = WayPointNames::points(wayPointsRelax.get());
    if (banditAttemptType != attemptType::idleShot) _wayPointsAttempt = WayPointNames::points(wayPointsAttempt.get());
}

// Gives nullptr both when there is no hero and when the hero is some other kind of component, so
// callers need a single test.
SessionHero* BanditBase::heroHook() const { return dynamic_cast<SessionHero*>(_hero.get()); }

// _forShot is the position of the chest point at the time of this call and does not follow the
// hero afterwards. If the hero or the bone is missing, the last known point stays, which
// heroPosition() falls back on.
void BanditBase::heroChenge() {
    GameControll* gc = _gc.get();
    _hero = gc ? gc->hero.get() : nullptr;
    if (eng::Component* hero = _hero.get())
        if (eng::GameObject* aim = eng::Content::child(hero->gameObject(), "root/hips/spine1/spine2/chest/forShot")) _forShot = aim->transform().position();
}

void BanditBase::setSiga(eng::Transform* siga) { _siga = siga; }

// ---- relax -------------------------------------------------------------------------

bool BanditBase::arrived(float extra) const {
    // Without an agent there is no destination, so the bandit never arrives and its path does not
    // advance.
    const ActorAgent* agent = _agent.get();
    if (!agent) return false;
    // The distance includes height. With a stoppingDistance of 0.5 and an extra of 0.2, the bandit
    // has arrived once it is within 0.7 of the destination.
    return glm::length(transform().position() - agent->destination()) <= agent->stoppingDistance + extra;
}

void BanditBase::relaxUpdate() {
    // _waitRelaxPoint holds this back during a stop. Without it the bandit, still standing at the
    // point, would start a new wait sequence in every frame.
    if (banditRelaxType != relaxType::walk || _waitRelaxPoint) return;
    if (!arrived(0.2f)) return;
    if (wayPointInner < 0 || size_t(wayPointInner) >= _wayPointsRelax.size()) return;
    eng::Transform* point = _wayPointsRelax[size_t(wayPointInner)].get();
    if (!point) return;
    // A point that is not named for waiting is passed without a halt: the next destination is set
    // in the same frame.
    if (!WayPointNames::isWait(point->name())) {
        nextPointRelax();
        return;
    }
    _state = BanditState::idle;
    if (ActorAgent* agent = _agent.get()) agent->halt();
    _waitRelaxPoint = true;
    if (eng::Animator* an = _animator.get()) {
        // The opposite trigger is cleared before the new one is set. A trigger left pending could
        // send the animator straight back to the other state.
        an->resetTrigger(ActorTriggers::goToPoint);
        an->setTrigger(ActorTriggers::pointStay);
    }
    _waitRelaxTime = WayPointNames::waitSeconds(point->name());
    startSequence(relaxWaitSequence(_waitRelaxTime));
}

eng::Task BanditBase::relaxWaitSequence(float seconds) {
    co_await eng::WaitSeconds(seconds);
    // The alarm or death may have come during the wait. Going on would overwrite the attack state
    // with walk and send the bandit back to its relax path.
    if (_isAttempt || _isDead) co_return;
    if (eng::Animator* an = _animator.get()) {
        an->resetTrigger(ActorTriggers::pointStay);
        an->setTrigger(ActorTriggers::goToPoint);
    }
    if (ActorAgent* agent = _agent.get()) agent->isStopped = false;
    _state = BanditState::walk;
    nextPointRelax();
    _waitRelaxPoint = false;
}

void BanditBase::nextPointRelax() {
    if (_isDead || _wayPointsRelax.empty()) return;
    ActorAgent* agent = _agent.get();
    // For a step or a reversal stepRelaxPath() has done all the work. What follows handles the end
    // of a path that does not turn back.
    if (ActorTools::stepRelaxPath(_wayPointsRelax, wayPointInner, agent) != ActorTools::RelaxStep::end) return;
    // A path that does not loop ends in idle, with _waitRelaxPoint set so that relaxUpdate()
    // leaves the bandit standing there. A looping one starts over at point 0.
    if (!WayPointNames::loops(wayPointsRelax.get())) {
        if (agent) agent->halt();
        if (eng::Animator* an = _animator.get()) {
            an->resetTrigger(ActorTriggers::goToPoint);
            an->setTrigger(ActorTriggers::pointStay);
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
    // This may run up to three times for one alarm. With deadHumanWait set and a timer of 2, the
    // first pass starts the watch on the other bandit, the second starts the 2 s delay, and the
    // third attacks. The handler comes off first, since the later passes are direct calls from the
    // sequences.
    if (GameControll* gc = _gc.get()) gc->OnAttemptEvent.remove(this, &BanditBase::attempt);
    if (_isDead) return;
    if (SwichFace* face = _swichFace.get())
        face->swichAttempt(_isBoss, ActorTools::contains(ActorTools::lower(gameObject().name()), "cop"));

    if (deadHumanWait) {
        startSequence(deadManWaitSequence());
    } else if (waitTimerToRunBeforeAttempt > 0) {
        startSequence(delayedAttemptSequence());
    } else {
        // There is no wait for the fear clip: fearEnd() picks running or shooting in the same
        // call. _isAttempt makes the next update use attackUpdate().
        if (eng::Animator* an = _animator.get()) an->setTrigger(ActorTriggers::fear);
        _isAttempt = true;
        fearEnd();
    }

    // This also runs on a pass that merely starts a wait, so the cigarette flies at the alarm and
    // not when the attack begins.
    eng::Transform* siga = _siga.get();
    if (siga && siga->gameObject().activeInHierarchy()) {
        ActorTools::throwCigarette(*siga, transform().parent());
        _siga.reset();  // thrown once, however often the alarm comes back round
    }
}

eng::Task BanditBase::deadManWaitSequence() {
    eng::GameObject* other = deadHumanWait.get();
    // If the object has no BanditBase there is nobody to watch, and the loop ends before its first
    // wait. Otherwise it polls every _wdead seconds until the other is dead or its reference is
    // empty.
    eng::Ref<BanditBase> watched = other ? other->getComponent<BanditBase>() : nullptr;
    while (watched && !watched->IsDead()) co_await eng::WaitSeconds(_wdead);
    // This must be cleared before the call, or attempt() would take the same branch and start this
    // sequence again.
    deadHumanWait.reset();
    attempt();
}

eng::Task BanditBase::delayedAttemptSequence() {
    co_await eng::WaitSeconds(waitTimerToRunBeforeAttempt);
    // Zeroed for the same reason: a timer still above zero would make attempt() start another
    // delay instead of the attack.
    waitTimerToRunBeforeAttempt = 0;
    // While _onCarNotRace is set the attack is left to startOnCar(), which clears the flag and
    // starts it if the alarm is on.
    if (!_onCarNotRace) attempt();
}

void BanditBase::fearEnd() {
    if (_isRace) return;
    ActorAgent* agent = _agent.get();
    // The agent is switched on before either branch gives it an order, be it a destination or a
    // halt.
    if (agent && !agent->enabled()) agent->setEnabled(true);
    eng::Animator* an = _animator.get();
    if (an) {
        an->resetTrigger(ActorTriggers::goToPoint);
        an->resetTrigger(ActorTriggers::pointStay);
    }
    if (banditAttemptType == attemptType::run && !_wayPointsAttempt.empty()) {
        if (an) an->setTrigger(ActorTriggers::run);
        // The relax and attack paths share this index, so it has to go back to the start when the
        // path changes.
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
    if (agent) agent->halt();
    if (an) an->setTrigger(ActorTriggers::shot);
}

// ---- attack ------------------------------------------------------------------------

void BanditBase::attackUpdate() {
    // Only three states need work per frame. A run polls for arrival and the two shooting states
    // turn to the hero; a bandit waiting in cover is moved on by coverWaitSequence().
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
                    an->resetTrigger(ActorTriggers::run);
                    an->setTrigger(ActorTriggers::shot);
                }
                // The trigger just set counts as the first shot. For a point with 3 shots, 2
                // remain; nextShotSequence() fires them, finds 0 the time after and goes on to the
                // next point.
                --_countShot;
                if (agent) agent->halt();
                _state = BanditState::shot;
            } else if (WayPointNames::isCover(name)) {
                _countLoopToShelter = WayPointNames::coverLoops(name);
                if (agent) agent->halt();
                _state = BanditState::waitInShalte;
                // The side is kept because each phase of the cover is a multiple of it in
                // "shelterLogic": once the side for hiding, twice for the peek, three times for
                // going back. A side of 1 gives 1, 2 and 3, and a side of -1 gives the same with a
                // minus.
                _leftOrRight = WayPointNames::coverSide(name);
                if (an) {
                    an->resetTrigger(ActorTriggers::run);
                    an->setInteger("shelterLogic", _leftOrRight);
                }
                // Two sequences run side by side: one times the first peek, the other slides the
                // bandit into place. The state must already be waitInShalte, or the next frame
                // would arrive at the same point and start both again.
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
    // The wait leads from hiding to the peek. shotEnd() counts the shots of that peek and starts
    // this wait again while loops remain.
    co_await eng::WaitSeconds(waitBehindShelter);
    if (_isDead) co_return;
    _state = BanditState::shotInShalte;
    if (eng::Animator* an = _animator.get()) an->setInteger("shelterLogic", 2 * _leftOrRight);
}

eng::Task BanditBase::settleInSequence() {
    // Arrival leaves a gap to the point, and each of the 15 frames closes a tenth of what is left.
    // A gap of 1 shrinks to about 0.21, as 0.9 to the 15th power. The count is in frames, so the
    // time it takes depends on the frame rate.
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
    // The empty list was turned away above, as size() - 1 would wrap around to a huge number. For
    // 3 points last is 2: from index 1 the bandit goes to 2, and from 2 it either wraps to 0 or
    // ends the path.
    const size_t last = _wayPointsAttempt.size() - 1;
    const bool atEnd = size_t(wayPointInner) >= last;
    if (atEnd && !WayPointNames::loops(wayPointsAttempt.get())) {
        if (an) {
            an->resetTrigger(ActorTriggers::run);
            an->setTrigger(ActorTriggers::shot);
        }
        _state = BanditState::shot;
        // This tells nextShotSequence() to keep shooting from here rather than ask for another
        // point.
        _wayAttemptEnded = true;
        if (agent) agent->halt();
        return;
    }
    wayPointInner = atEnd ? 0 : wayPointInner + 1;
    if (an) {
        an->resetTrigger(ActorTriggers::shot);
        an->setTrigger(ActorTriggers::run);
    }
    _state = BanditState::run;
    if (agent) {
        // lookAt() switches the agent off while the bandit shoots, so it must be on again before
        // it gets a destination.
        agent->setEnabled(true);
        agent->isStopped = false;
        if (_wayPointsAttempt[size_t(wayPointInner)])
            agent->setDestination(_wayPointsAttempt[size_t(wayPointInner)]->position());
    }
}

// Without a hero the last stored chest point serves as the target, so the callers need no test of
// their own.
eng::Vec3 BanditBase::heroPosition() const {
    if (eng::Component* hero = _hero.get()) return hero->transform().position();
    return _forShot;
}

void BanditBase::turnTowards(const eng::Vec3& point, float fraction) {
    eng::Vec3 dir = point - transform().position();
    // Normalizing a vector of no length would give NaN and spoil the rotation, so a target at the
    // bandit's own position is ignored.
    if (glm::length(dir) < 1e-4f) return;
    eng::Quat want = eng::math::lookRotation(glm::normalize(dir));
    // The fraction is the share of the remaining turn made per call and must lie between 0 and 1.
    // At 0.25, repeated each frame, the turn is fast at first and then slows. Blending two
    // quaternions shortens them, hence the second normalize.
    transform().setRotation(glm::normalize(glm::lerp(transform().rotation(), want, fraction)));
}

void BanditBase::lookAt() {
    if (_damageRoration) return;
    eng::Animator* an = _animator.get();
    if (!an) return;
    // The clip that is really playing decides, not the state: until a shoot, reload or aim clip is
    // on, the bandit keeps its heading.
    const std::string& clip = an->currentClipName(0);
    if (clip.empty()) return;
    if (!ActorTools::containsLower(clip, "shoot") && !ActorTools::containsLower(clip, "reload") &&
        !ActorTools::containsLower(clip, "aim"))
        return;
    // The agent stays off until fearEnd() or nextPointAttempt() needs it to move again.
    if (ActorAgent* agent = _agent.get()) agent->setEnabled(false);
    turnTowards(heroPosition(), 0.25f);
}

// ---- shooting ----------------------------------------------------------------------

void BanditBase::playShotSound() {
    // The clip paths are made once: a shot is no time to build strings.
    static const std::string kRifle[] = {"sound/Enemy_riffle/Enemy_rifle_1", "sound/Enemy_riffle/Enemy_rifle_2"};
    static const std::string kRevolver[] = {"sound/Enemy_pistol/Enemy_revolver_1",
                                            "sound/Enemy_pistol/Enemy_revolver_2"};
    static const std::string kTommy = "sound/Weapons/Enemy_tommy/Enemy_tommy";
    // The clamp keeps the index inside the two-element arrays even if the draw gives 3: that
    // becomes 2 and picks index 1.
    const int variant = std::clamp(eng::Random::range(1, 3), 1, 2);
    switch (weaponFamily()) {
        case WeaponFamily::rifle:
            SoundControll::play(kRifle[variant - 1], 1, 0, &gameObject());
            // A shot trigger still pending is dropped, so that the rifle's next shot comes from a
            // trigger set later.
            if (eng::Animator* an = _animator.get()) an->resetTrigger(ActorTriggers::shot);
            break;
        case WeaponFamily::pistol:
            SoundControll::play(kRevolver[variant - 1], 1, 0, &gameObject());
            break;
        case WeaponFamily::tommyGun:
            SoundControll::play(kTommy, 1, 0, &gameObject());
            break;
        case WeaponFamily::none: break;
    }
}

void BanditBase::effectShotPlay(bool isBoss) {
    if (_isDead) return;
    playShotSound();

    eng::ParticleSystem* muzzle = effectShot.get();
    if (!isBoss) {
        // The argument, not _isBoss, picks the muzzle. A true value plays the left one and moves
        // the start of the trail there; if there is no left one, the trail starts at effectShot
        // but no muzzle effect plays.
        if (muzzle) muzzle->play();
    } else if (eng::ParticleSystem* left = effectShotBossLeft.get()) {
        left->play();
        muzzle = left;
    }
    eng::Vec3 from = muzzle ? muzzle->transform().position() : transform().position();

    // The trail is for show and does not decide the hit. The damage is dealt by the sequence
    // started next.
    ActorTools::fireTrail(*this, from, _targetForShot.get(), _forShot);
    startSequence(heroDamageSequence());
}

eng::Task BanditBase::heroDamageSequence() {
    co_await eng::WaitSeconds(0.3f);
    // The hero is looked up after the delay, so the damage goes to whoever is the hero by then, or
    // to nobody.
    if (SessionHero* hero = heroHook()) hero->setDamage(&transform(), false);
}

void BanditBase::shotEnd(bool reload) {
    if (_isDead) return;
    eng::Animator* an = _animator.get();
    GameControll* gc = _gc.get();
    // Once the level has ended the bandit just aims. No further wait is started, which breaks the
    // chain from shotEnd() to the next shot.
    if (gc && gc->levelEnd()) {
        if (an) an->setTrigger(ActorTriggers::aim);
        return;
    }
    if (weaponFamily() == WeaponFamily::tommyGun) {
        // The first shot of a burst is fired before any count. With _tomiGunToAim at 3, three
        // calls each ask for one more shot and the fourth goes to aim, so the burst has 4 shots.
        // Calls with reload set ask for a shot without counting it.
        if (_tomiGunToAimInner < _tomiGunToAim) {
            if (!reload) ++_tomiGunToAimInner;
            if (an) an->setTrigger(ActorTriggers::shot);
            return;
        }
        _tomiGunToAimInner = 0;
        // Reloading is counted in bursts, not shots; nextShotSequence() compares this number with
        // its limit after the pause.
        ++_tomiGunToReloadInner;
        if (an) {
            an->resetTrigger(ActorTriggers::shot);
            an->setTrigger(ActorTriggers::aim);
        }
        startNextShotWait();
        return;
    }
    if (_state == BanditState::shotInShalte) {
        // With countShotShelter at 3, the first two calls return here and the third ends the peek.
        // The counter is refilled for the next one.
        if (--countShotShelterInner > 0) return;  // the peek goes on
        countShotShelterInner = countShotShelter;
        // Zero is tested before the countdown, so a point with 2 loops gives 3 peeks: 2 becomes 1,
        // 1 becomes 0, and after the third the bandit leaves. A negative count is never lowered,
        // so it never leaves by this branch.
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
    if (an) an->resetTrigger(ActorTriggers::shot);
    startNextShotWait();
}

void BanditBase::startNextShotWait() { startSequence(nextShotSequence()); }

eng::Task BanditBase::nextShotSequence() {
    co_await eng::WaitSeconds(shotWait);
    // The bandit may have been killed during the pause, and a dead one must get no more triggers.
    if (_isDead) co_return;
    eng::Animator* an = _animator.get();
    auto trigger = [an](const char* name) {
        if (an) an->setTrigger(name);
    };
    const WeaponFamily family = weaponFamily();
    // Reloading takes the place of a shot and leaves _countShot alone, so the shots due at a point
    // are not lost. The rifle counter goes up once per pass below: with a limit of 5, five passes
    // go by and the sixth reloads.
    if (_shotToReloadRiflInner >= _shotToReloadRifl && family == WeaponFamily::rifle) {
        _shotToReloadRiflInner = 0;
        trigger("reload");
        co_return;
    }
    // A boss is left out, so his tommy gun fires burst after burst with no reload.
    if (_tomiGunToReloadInner >= _tomiGunToReload && family == WeaponFamily::tommyGun && !_isBoss) {
        _tomiGunToReloadInner = 0;
        trigger("reload");
        co_return;
    }
    // This comes before the path logic so that a bandit stopped by stopAndShot() never runs on,
    // whatever its shot count.
    if (_notRunOnlyShot) {
        --_countShot;
        trigger("shot");
        co_return;
    }
    ++_shotToReloadRiflInner;
    // The shots due here are used up. A runner with path left moves on; one at the end of its
    // path, or one that never runs, keeps shooting from where it is.
    if (_countShot <= 0) {
        if (!_wayAttemptEnded && banditAttemptType == attemptType::run) nextPointAttempt();
        else trigger("shot");
    } else {
        --_countShot;
        trigger("shot");
    }
}

void BanditBase::stopAndShot() {
    // The order is final in this code: repeated calls do nothing, and nextShotSequence() reads the
    // flag to keep the bandit in place.
    if (_notRunOnlyShot) return;
    _notRunOnlyShot = true;
    _state = BanditState::shot;
    if (ActorAgent* agent = _agent.get()) agent->speed = 0;
    if (eng::Animator* an = _animator.get()) an->setTrigger(ActorTriggers::shot);
    lookAt();
}

// ---- odds and ends -------------------------------------------------------------------

void BanditBase::sigaOff() {
    if (eng::Transform* siga = _siga.get())
        if (siga->gameObject().activeSelf()) siga->gameObject().setActive(false);
}

void BanditBase::startOnCar() {
    // The call may come before start(), and what follows needs the animator, the agent and the
    // GameControll from the set-up.
    if (!_started) setUp();
    GameControll* gc = _gc.get();
    // With the alarm already on, the attack starts at once, past the waits in attempt(). The
    // handler is removed so that the event cannot start it a second time. With no alarm yet, the
    // handler stays and the event will do it.
    if (gc && gc->IsAttempt()) {
        gc->OnAttemptEvent.remove(this, &BanditBase::attempt);
        if (eng::Animator* an = _animator.get()) an->setTrigger(ActorTriggers::fear);
        _isAttempt = true;
        fearEnd();
    }
    // The muzzle effect's parent is taken to be the weapon, which is shown here.
    if (eng::ParticleSystem* muzzle = effectShot.get())
        if (eng::GameObject* weapon = muzzle->gameObject().parentObject()) weapon->setActive(true);
    _onCarNotRace = false;
}

void BanditBase::swichCont() {
    // The container is looked up again if the set-up did not find it or has not run. If there is
    // none, the bandit keeps its present parent.
    if (!_parentCont) _parentCont = ActorTools::enemyContainer();
    if (eng::Transform* container = _parentCont.get()) transform().setParent(container, true);
}

void BanditBase::setKeyFalse() {
    haveKey = false;
    // The model is hidden before it is destroyed, and the reference is dropped afterwards, so a
    // second call finds nothing left to do.
    if (eng::GameObject* model = key.get()) {
        model->setActive(false);
        eng::destroy(model);
    }
    key.reset();
}

eng::GameObject* BanditBase::enemyContainer() const {
    // Being const, this cannot store what it finds: while _parentCont is empty each call searches
    // again. The result may be nullptr.
    eng::Transform* c = _parentCont ? _parentCont.get() : ActorTools::enemyContainer();
    return c ? &c->gameObject() : nullptr;
}
