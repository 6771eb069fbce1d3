/*
 * Runs a civilian through calm, alarm and death. While calm, update follows the relax path, whose
 * point names decide whether to walk on, wait, or load and unload cargo; clip events then finish
 * the cargo steps. The alarm event calls attempt, which drops what is carried and either starts
 * the escape path or leaves the civilian cowering. Both paths share wayPointInner, and
 * _waitRelaxPoint holds the calm path while a wait or cargo clip runs. A hit or blast ends it all
 * through dead, which raises the death event.
 */
#include "game/actors/CivilBase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Check.h"
#include "engine/core/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ComponentList.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorTools.h"
#include "game/actors/ActorTriggers.h"
#include "game/actors/RagdollController.h"
#include "game/actors/SwichFace.h"
#include "game/actors/WayPointNames.h"
#include "game/core/GameControll.h"
#include "game/core/SessionCamera.h"

ENG_ENUM_NAMES(CivilBase::CivilRelaxType, "civil_idle", "civil_walk", "cargo_noLoop", "cargo_loop");
ENG_ENUM_NAMES(CivilBase::CivilAttemptType, "idle", "run");
ENG_ENUM_NAMES(CivilBase::IdleTypeEnum, "fan", "vote", "idle", "streeamer", "talk", "smoke", "sit_idle");

ENG_COMPONENT(CivilBase) {
    t.field("isCongressman", &CivilBase::congressman);
    t.field("civilType", &CivilBase::civilType);
    t.field("civilAttemptType", &CivilBase::civilAttemptType);
    t.field("wayPointsRelax", &CivilBase::wayPointsRelax);
    t.field("wayPointsAttempt", &CivilBase::wayPointsAttempt);
    t.field("idleType", &CivilBase::idleType);
    t.field("hatToThrow", &CivilBase::hatToThrow);
    t.field("speedRelax", &CivilBase::speedRelax);
    t.field("speedCargo", &CivilBase::speedCargo);
    t.field("speedAttemp", &CivilBase::speedAttemp);
    t.field("plakat", &CivilBase::plakat);
    t.method("cargoEnable", &CivilBase::cargoEnable);
    t.method("cargoDisable", &CivilBase::cargoDisable);
    t.method("cargoUp", &CivilBase::cargoUp);
    t.method("cargoDown", &CivilBase::cargoDown);
    t.method("attempt", &CivilBase::attempt);
    t.method("addDamageExplosuv", &CivilBase::addDamageExplosuv);
}

// Listed for the whole life of the object, enabled or not.
CivilBase::CivilBase() { eng::ComponentList<CivilBase>::add(this); }
CivilBase::~CivilBase() { eng::ComponentList<CivilBase>::remove(this); }
const std::vector<CivilBase*>& CivilBase::instances() { return eng::ComponentList<CivilBase>::items(); }

namespace {

// Puts a carried piece at `holder` and keeps physics off it while carried.
void carry(eng::GameObject& piece, eng::Transform& holder) {
    piece.transform().setParent(&holder, false);
    piece.transform().setLocalPosition(eng::Vec3(0));
    piece.transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
    if (auto* body = piece.getComponent<eng::Rigidbody>()) body->isKinematic = true;
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------

void CivilBase::start() { setUp(); }

// Takes the listener off so that the event does not call a destroyed object. If the alarm has
// already sounded, attempt has done this.
void CivilBase::onDestroy() {
    if (GameControll* gc = _gc.get()) gc->OnAttemptEvent.remove(this, &CivilBase::attempt);
}

void CivilBase::setSiga(eng::Transform* siga) { _siga = siga; }

// Runs once, from start or from the first hit if that comes earlier. The guard keeps the alarm
// listener from being added twice.
void CivilBase::setUp() {
    if (_started) return;
    _started = true;
    if (civilType != CivilRelaxType::civil_idle) _wayPointsRelax = WayPointNames::points(wayPointsRelax.get());
    if (civilAttemptType == CivilAttemptType::run) _wayPointsAttempt = WayPointNames::points(wayPointsAttempt.get());

    _gc = GameControll::gameControll.get();
    _animator = getComponent<eng::Animator>();
    ENG_CHECK(_animator, &gameObject(), "no Animator");
    _agent = getComponent<ActorAgent>();
    _swichFace = getComponentInChildren<SwichFace>(true);
    _parentCont = ActorTools::enemyContainer();
    // Only porters carry cargo.
    _cargoCont = eng::Content::child(gameObject(), "Cargo", eng::Content::optional);
    ActorAgent* agent = _agent.get();
    // Held still until the type is known; the walking branch below releases it again.
    if (agent && agent->enabled()) agent->isStopped = true;

    if (GameControll* gc = _gc.get()) gc->OnAttemptEvent.add(this, &CivilBase::attempt);
    eng::Animator* an = _animator.get();
    // A random pace keeps neighbours with the same idle clip from moving in step.
    if (an) an->setFloat("idleSpeed", eng::Random::range(0.5f, 1.0f));

    // Someone who stands needs no path. The streeamer case just shows the sign and gets no idle
    // trigger.
    if (civilType == CivilRelaxType::civil_idle) {
        if (idleType == IdleTypeEnum::streeamer) {
            if (eng::GameObject* sign = plakat.get()) sign->setActive(true);
        } else {
            if (an) an->setTrigger(ActorTriggers::idle);
            _state = CivelState::idle;
        }
    } else {
        if (an) an->setTrigger(ActorTriggers::walk);
        wayPointInner = 0;
        _state = CivelState::walk;
        if (agent && agent->enabled()) {
            agent->speed = speedRelax;
            agent->isStopped = false;
            if (!_wayPointsRelax.empty() && _wayPointsRelax[0]) agent->setDestination(_wayPointsRelax[0]->position());
        }
    }
    _currHP = _maxHP;
    // This carrier takes real pieces from the level, so the one already in the holder is removed
    // at once. Otherwise cargoDisable, which takes the first child, would put down the wrong
    // piece.
    if (civilType == CivilRelaxType::cargo_noLoop)
        if (eng::GameObject* cont = _cargoCont.get())
            if (eng::Transform* first = cont->transform().child(0)) eng::destroyImmediate(&first->gameObject());
}

void CivilBase::update() {
    if (_isDead) return;
    // The pause check comes before both updates, so a frozen civilian makes no progress on either
    // path.
    if (freezeForPause()) return;
    if (_isAttempt) attamptUpdate();
    else if (!_waitRelaxPoint) relaxUpdate();
}

bool CivilBase::freezeForPause() {
    return ActorTools::freezeForPause(_gc.get(), _animator.get(), _agent.get(), _pausedEnabled, _speedForPausd);
}

// Measures the straight distance to the agent's destination, height included, not the path left to
// walk. Without an agent nobody arrives.
bool CivilBase::arrived(float extra) const {
    const ActorAgent* agent = _agent.get();
    return agent && glm::length(transform().position() - agent->destination()) <= extra;
}

// ---- relax -------------------------------------------------------------------------

void CivilBase::relaxUpdate() {
    if (civilType == CivilRelaxType::civil_idle) return;
    ActorAgent* agent = _agent.get();
    if (!agent || wayPointInner < 0 || size_t(wayPointInner) >= _wayPointsRelax.size()) return;
    eng::Transform* point = _wayPointsRelax[size_t(wayPointInner)].get();
    if (!point) return;
    const std::string& name = point->name();
    eng::Animator* an = _animator.get();

    if (civilType == CivilRelaxType::civil_walk) {
        // A stopping distance of 0.5 counts as arrived within 0.7, so the agent need not hit the
        // point exactly.
        if (!arrived(agent->stoppingDistance + 0.2f)) return;
        if (!WayPointNames::isWait(name)) {
            nextPointRelax();
            return;
        }
        _state = CivelState::idle;
        if (agent) agent->halt();
        // Stops update from coming back here each frame and starting the same wait again.
        _waitRelaxPoint = true;
        if (an) {
            an->resetTrigger(ActorTriggers::walk);
            an->setTrigger(ActorTriggers::idle);
        }
        _waitRelaxTime = WayPointNames::waitSeconds(name);
        startSequence(relaxWaitSequence(_waitRelaxTime));
        return;
    }

    // Carriers stop on the spot itself, so the hands meet the cargo.
    if (!arrived(0.2f)) return;
    if (!ActorTools::contains(name, "cr")) {
        nextPointRelax();
        return;
    }
    _waitRelaxPoint = true;
    if (agent) agent->halt();
    if (an) an->resetTrigger(ActorTriggers::walk);
    // The point's first child is the cargo spot. When loading, the piece is the first child of
    // that spot; when unloading, the spot itself is the place to put it.
    eng::Transform* spot = point->child(0);
    if (ActorTools::contains(name, "crl")) {
        _state = CivelState::cargoUp;
        // cargoAnimLogic goes round in four steps: 1 here to load, 2 in cargoUp to carry, 3 below
        // to unload and 4 in cargoDown to walk on empty.
        if (an) an->setInteger("cargoAnimLogic", 1);
        eng::Transform* piece = spot ? spot->child(0) : nullptr;
        _cargoToUp = piece ? &piece->gameObject() : nullptr;
    } else if (ActorTools::contains(name, "crp")) {
        _cargoToDown = spot ? &spot->gameObject() : nullptr;
        _state = CivelState::cargoDown;
        if (an) an->setInteger("cargoAnimLogic", 3);
    }
    if (spot) startSequence(turnToCargoSequence(spot));
}

eng::Task CivilBase::relaxWaitSequence(float seconds) {
    co_await eng::WaitSeconds(seconds);
    // An alarm or death during the wait has already given the agent and state a new job, which
    // resuming the walk would undo.
    if (_isAttempt || _isDead) co_return;
    if (eng::Animator* an = _animator.get()) {
        an->resetTrigger(ActorTriggers::idle);
        an->setTrigger(ActorTriggers::walk);
    }
    if (ActorAgent* agent = _agent.get()) agent->isStopped = false;
    _state = CivelState::walk;
    nextPointRelax();
    _waitRelaxPoint = false;
}

// Turns a quarter of the remaining way on each of 15 frames, which leaves about 1 percent (0.75 to
// the power of 15). The target is looked up anew each frame, because it may be destroyed
// meanwhile.
eng::Task CivilBase::turnToCargoSequence(eng::Ref<eng::Transform> face) {
    for (int i = 0; i < 15; ++i) {
        eng::Transform* target = face.get();
        if (!target) co_return;
        eng::Vec3 dir = target->position() - transform().position();
        // Dropping the height keeps the body upright. The length test below avoids normalising a
        // zero vector when the spot lies right underneath.
        dir.y = 0;
        if (glm::length(dir) > 1e-4f) {
            eng::Quat want = eng::math::lookRotation(glm::normalize(dir));
            transform().setRotation(glm::normalize(glm::lerp(transform().rotation(), want, 0.25f)));
        }
        co_await eng::NextFrame();
    }
}

// Leaves the step to stepRelaxPath and continues only when that reports the end of the path. A
// looping path then starts again at point 0; any other ends in an idle stand.
void CivilBase::nextPointRelax() {
    if (_isDead || _wayPointsRelax.empty()) return;
    ActorAgent* agent = _agent.get();
    if (ActorTools::stepRelaxPath(_wayPointsRelax, wayPointInner, agent) != ActorTools::RelaxStep::end) return;
    if (!WayPointNames::loops(wayPointsRelax.get())) {
        if (agent) agent->halt();
        eng::Animator* an = _animator.get();
        if (an) {
            an->resetTrigger(ActorTriggers::walk);
            an->setTrigger(ActorTriggers::idle);
        }
        _state = CivelState::idle;
        _waitRelaxPoint = true;
        if (civilType == CivilRelaxType::cargo_noLoop) {
            // The job is done: a smoke break at the end of the path.
            if (an) {
                // Both triggers are cleared first, so that a pending one does not pull the
                // animator out of the clip started directly.
                an->resetTrigger(ActorTriggers::walk);
                an->resetTrigger(ActorTriggers::idle);
                an->play("Smoked");
            }
            if (eng::Transform* siga = _siga.get()) siga->gameObject().setActive(true);
        }
        return;
    }
    wayPointInner = 0;
    if (agent && _wayPointsRelax[0]) agent->setDestination(_wayPointsRelax[0]->position());
}

// ---- cargo clip events ----------------------------------------------------------------

void CivilBase::cargoEnable() {
    eng::GameObject* cont = _cargoCont.get();
    if (!cont) return;
    cont->setActive(true);
    // A cargo_loop carrier just shows the cargo that stays in its holder. The cargo_noLoop one
    // moves the piece remembered at the loading point into the holder.
    if (civilType == CivilRelaxType::cargo_noLoop)
        if (eng::GameObject* piece = _cargoToUp.get()) {
            carry(*piece, cont->transform());
            cont->setName("Cargo");
        }
}

// The lift is over: walks on at cargo speed towards the next point and lets relaxUpdate run again.
void CivilBase::cargoUp() {
    if (eng::Animator* an = _animator.get()) an->setInteger("cargoAnimLogic", 2);
    _state = CivelState::cargoWalk;
    if (ActorAgent* agent = _agent.get()) {
        agent->speed = speedCargo;
        agent->isStopped = false;
    }
    nextPointRelax();
    _waitRelaxPoint = false;
}

void CivilBase::cargoDisable() {
    eng::GameObject* cont = _cargoCont.get();
    if (!cont) return;
    // Hiding the holder hides what is in it. The real piece is then moved out to the unloading
    // spot, so it no longer depends on the holder being active.
    cont->setActive(false);
    if (civilType != CivilRelaxType::cargo_noLoop) return;
    eng::GameObject* place = _cargoToDown.get();
    eng::Transform* piece = cont->transform().child(0);
    if (place && piece) carry(piece->gameObject(), place->transform());
    cont->setName("Cargo");
    // Forgets this load, so the next loading point starts without an old piece or place.
    _cargoToUp.reset();
    _cargoToDown.reset();
}

// Counterpart of cargoUp: returns to the normal walking speed and takes the next point.
void CivilBase::cargoDown() {
    if (eng::Animator* an = _animator.get()) an->setInteger("cargoAnimLogic", 4);
    _state = CivelState::walk;
    if (ActorAgent* agent = _agent.get()) {
        agent->speed = speedRelax;
        agent->isStopped = false;
    }
    nextPointRelax();
    _waitRelaxPoint = false;
}

// Counts a piece only while the holder is active, so before cargoEnable and after cargoDisable
// there is nothing to drop.
eng::GameObject* CivilBase::cargoPiece() const {
    eng::GameObject* cont = _cargoCont.get();
    if (!cont || !cont->activeSelf()) return nullptr;
    for (eng::Transform* child : cont->transform().children())
        if (child->gameObject().activeSelf()) return &child->gameObject();
    return nullptr;
}

void CivilBase::dropCargo() {
    if (eng::GameObject* piece = cargoPiece())
        ActorTools::throwAway(*piece, transform().parent(), 4.0f, transform().position());
}

// ---- alarm -------------------------------------------------------------------------

void CivilBase::attempt() {
    // Unsubscribes before the death check, so even a dead civilian leaves the event and later
    // alarms do not reach this one again.
    if (GameControll* gc = _gc.get()) gc->OnAttemptEvent.remove(this, &CivilBase::attempt);
    if (_isDead) return;

    // Caught in the middle of a cargo clip, a cargo_loop carrier hides the holder, while others
    // throw the piece if it is already in hand. On the way with cargo, both kinds throw it.
    if (_state == CivelState::cargoUp || _state == CivelState::cargoDown) {
        if (civilType == CivilRelaxType::cargo_loop) {
            if (eng::GameObject* cont = _cargoCont.get()) cont->setActive(false);
        } else {
            dropCargo();
        }
    } else if (_state == CivelState::cargoWalk) {
        dropCargo();
    }
    if (eng::GameObject* sign = plakat.get(); sign && sign->activeInHierarchy())
        ActorTools::throwAway(*sign, transform().parent(), 4.0f, transform().position());

    if (eng::Animator* an = _animator.get()) an->setTrigger(ActorTriggers::attampt);
    // A relax wait still running sees this flag and ends without resuming the walk.
    _isAttempt = true;
    fearEnd();

    eng::Transform* siga = _siga.get();
    // Only a cigarette in view is thrown. The reference is then dropped, as it is no longer in the
    // hand.
    if (siga && siga->gameObject().activeInHierarchy()) {
        ActorTools::throwCigarette(*siga, transform().parent());
        _siga.reset();
    }
}

// Chooses between running and cowering. The opposite triggers are cleared before the new one is
// set, so a leftover walk or fear cannot win over it.
void CivilBase::fearEnd() {
    ActorAgent* agent = _agent.get();
    eng::Animator* an = _animator.get();
    if (civilAttemptType == CivilAttemptType::run && !_wayPointsAttempt.empty()) {
        if (an) {
            an->resetTrigger(ActorTriggers::walk);
            an->resetTrigger(ActorTriggers::fear);
            an->setTrigger(ActorTriggers::run);
        }
        // The counter may still hold a place on the relax path, so the escape path starts from 0.
        wayPointInner = 0;
        _state = CivelState::run;
        if (agent && agent->enabled()) {
            agent->isStopped = false;
            agent->speed = speedAttemp;
            if (_wayPointsAttempt[0]) agent->setDestination(_wayPointsAttempt[0]->position());
        }
        return;
    }
    // Cowering, or a runner with nowhere to run.
    _state = CivelState::fear;
    if (agent) agent->halt();
    if (an) {
        an->resetTrigger(ActorTriggers::walk);
        an->resetTrigger(ActorTriggers::run);
        an->setTrigger(ActorTriggers::fear);
    }
}

// Acts in the run state alone, so someone who cowers stays where they are.
void CivilBase::attamptUpdate() {
    ActorAgent* agent = _agent.get();
    if (_state != CivelState::run || !agent || !arrived(agent->stoppingDistance + 0.2f)) return;
    nextPointAttempt();
}

void CivilBase::nextPointAttempt() {
    ActorAgent* agent = _agent.get();
    eng::Animator* an = _animator.get();
    // With three points the counter goes 0, 1, 2; at 2 the test 2 + 1 < 3 fails and the runner
    // stops and cowers.
    if (size_t(wayPointInner) + 1 < _wayPointsAttempt.size()) {
        if (an) an->setTrigger(ActorTriggers::run);
        _state = CivelState::run;
        ++wayPointInner;
        if (agent) {
            agent->isStopped = false;
            if (_wayPointsAttempt[size_t(wayPointInner)])
                agent->setDestination(_wayPointsAttempt[size_t(wayPointInner)]->position());
        }
        return;
    }
    if (an) {
        an->resetTrigger(ActorTriggers::run);
        an->setTrigger(ActorTriggers::fear);
    }
    _state = CivelState::fear;
    if (agent) agent->isStopped = true;
}

// ---- damage and death ------------------------------------------------------------------

void CivilBase::addDamage(const eng::RaycastHit& hit, const eng::Vec3& gunPos, int damage, bool, bool isExplosiv, bool) {
    if (_isSetDamage || _isDead) return;
    if (!_started) setUp();
    _isSetDamage = true;
    _currHP -= damage;
    eng::Transform* hitTransform = hit.transform.get();
    GameControll* gc = _gc.get();
    // Since any hit kills, a head hit is reported without a health test.
    if (ActorTools::isHeadHit(hitTransform) && gc) gc->sheadShot(hitTransform->position() + eng::Vec3(0, 1, 0));

    if (auto* ragdoll = getComponent<RagdollController>()) ragdoll->EnablePhysics();
    dead();

    if (eng::Rigidbody* body = hit.rigidbody.get(); body && hitTransform) {
        // The same push as for bandits: the vector from gun to struck part times _power, plus a
        // lift of 250. A hit on the hat moves the head, not the hat.
        eng::Vec3 push = _power * (hitTransform->position() - gunPos) + eng::Vec3(0, 250, 0);
        if (ActorTools::contains(hitTransform->name(), "hat")) {
            eng::Transform* parent = hitTransform->parent();
            if (auto* head = parent ? parent->gameObject().getComponent<eng::Rigidbody>() : nullptr) head->addForce(push);
        } else {
            body->addForce(push);
        }
    }
    // Stops the agent from steering a body that now belongs to physics.
    if (ActorAgent* agent = _agent.get(); agent && agent->enabled()) {
        agent->speed = 0;
        agent->setEnabled(false);
    }
    if (!isExplosiv && gc && gc->getPerk() == SessionCamera::electroPerk)
        startSequence(ActorTools::lethalShock(*this, _electroEffect, "VFX/Lightning"));
    ActorTools::vibrate();

    if (eng::GameObject* hat = hatToThrow.get()) {
        // Made solid before it is thrown, so the hat can land on things instead of passing through
        // them.
        hat->setTag("Untagged");
        if (auto* collider = hat->getComponent<eng::MeshCollider>()) collider->isTrigger = false;
        ActorTools::throwAway(*hat, transform().parent(), 10.0f, transform().position());
    }
    startSequence(damageWindowSequence());
}

eng::Task CivilBase::damageWindowSequence() {
    co_await eng::WaitSeconds(0.2f);
    _isSetDamage = false;
}

// The flag is set before the event, so listeners already see the civilian as dead and a nested
// call returns. The dead face follows after them.
void CivilBase::dead() {
    if (_isDead) return;
    _isDead = true;
    OnDeadEvent.raise();
    if (SwichFace* face = _swichFace.get()) face->swichDead(false, false);
}

// A blast kills at once, and the argument is ignored. No push is added here and the hat is not
// thrown.
void CivilBase::addDamageExplosuv(bool) {
    if (_isDead) return;
    if (auto* ragdoll = getComponent<RagdollController>()) ragdoll->EnablePhysics();
    dead();
    if (ActorAgent* agent = _agent.get(); agent && agent->enabled()) {
        agent->speed = 0;
        agent->setEnabled(false);
    }
}
