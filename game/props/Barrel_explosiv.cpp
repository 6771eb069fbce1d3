/*
 * Blows up a barrel once, either directly through startExolosiv or after a delay through
 * startExolosivTime. The barrel first loses its visual and its colliders, then boom plays the
 * feedback and either starts its own particles or lets blastAround act on the surroundings. Each
 * thing in range reacts by its kind: traps, zones and glass are triggered, people hurt, cars hit
 * and loose bodies pushed. Other barrels are started through the delayed path, so a row of them
 * goes off one after another.
 */
#include "game/props/Barrel_explosiv.h"

#include <algorithm>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/audio/SoundControll.h"
#include "game/core/SessionShake.h"
#include "game/core/WindowsCrash.h"
#include "game/props/BrokenGlass.h"
#include "game/props/KillBoxCollider.h"
#include "game/props/PropEffects.h"
#include "game/props/SaveArea.h"
#include "game/props/TrapsActivation.h"
#include "game/vehicles/CarTools.h"

ENG_COMPONENT(Barrel_explosiv) {
    t.field("radiusExplosiv", &Barrel_explosiv::radiusExplosiv);
    t.field("power", &Barrel_explosiv::power);
    t.field("upWards", &Barrel_explosiv::upWards);
    t.field("_start", &Barrel_explosiv::_start);
    t.field("reactOnStraightHit", &Barrel_explosiv::reactOnStraightHit);
    t.field("isSoundAndVibroOn", &Barrel_explosiv::isSoundAndVibroOn);
    t.field("explTimeOut", &Barrel_explosiv::explTimeOut);
    t.field("doNotInteract", &Barrel_explosiv::doNotInteract);
    t.field("playIfContains", &Barrel_explosiv::playIfContains);
    t.field("turnOffBombEffect", &Barrel_explosiv::turnOffBombEffect);
    t.field("timeOutHitCheck", &Barrel_explosiv::timeOutHitCheck);
    t.method("startExolosiv", &Barrel_explosiv::startExolosiv);
    t.method("startExolosivTime", &Barrel_explosiv::startExolosivTime);
}

namespace {
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

void Barrel_explosiv::startExolosiv() {
    if (_start) return;
    // A barrel that ignores straight hits goes off only once timeOutHitCheck is set, which
    // timeOutSequence does after its wait.
    if (!reactOnStraightHit && !timeOutHitCheck) return;
    // Set before the blast, so a neighbour's later explosion cannot start this barrel again.
    _start = true;
    if (eng::GameObject* visual = eng::Content::child(gameObject(), "visualObject")) eng::destroy(visual);
    if (!turnOffBombEffect) PropEffects::releaseEffect(gameObject());
    // Holds the body in place, since with its colliders off it would otherwise fall through the
    // ground.
    if (auto* body = getComponent<eng::Rigidbody>()) body->isKinematic = true;
    for (eng::Collider* c : getComponentsInChildren<eng::Collider>(true)) c->setEnabled(false);
    boom();
}

void Barrel_explosiv::startExolosivTime() { startSequence(timeOutSequence()); }

eng::Task Barrel_explosiv::timeOutSequence() {
    co_await eng::WaitSeconds(explTimeOut);
    timeOutHitCheck = true;
    startExolosiv();
}

void Barrel_explosiv::boom() {
    if (isSoundAndVibroOn) {
        SoundControll::play("sound/Explosions/Explosion");
        SessionShake::shakeMainCamera();
    }
    // In this mode nothing around is touched; only the barrel's own particle systems whose object
    // name contains playIfContains are shown and played.
    if (doNotInteract) {
        for (eng::ParticleSystem* p : getComponentsInChildren<eng::ParticleSystem>(true)) {
            if (!contains(p->gameObject().name(), playIfContains.c_str())) continue;
            p->gameObject().setActive(true);
            p->play();
        }
    } else {
        blastAround();
    }
    if (isSoundAndVibroOn) SessionShake::vibrateMainCamera();
    // The object stays for three seconds after the blast, which leaves its effects time to play.
    eng::destroy(&gameObject(), 3.0f);
}

void Barrel_explosiv::blastAround() {
    const eng::Vec3 centre = transform().position();
    eng::Rigidbody* own = getComponent<eng::Rigidbody>();
    // Reactions may destroy or re-parent what the query found.
    std::vector<eng::Ref<eng::Collider>> found;
    for (eng::Collider* c : eng::Physics::overlapSphere(centre, radiusExplosiv)) found.emplace_back(c);
    std::vector<const void*> hurt;
    // A person can have many colliders in range but must be hurt once: with five colliders of one
    // bandit, the first call answers true and the other four false. Null also answers false, so
    // callers need no test of their own.
    auto firstTime = [&hurt](const void* who) {
        if (!who || std::find(hurt.begin(), hurt.end(), who) != hurt.end()) return false;
        hurt.push_back(who);
        return true;
    };

    for (auto& ref : found) {
        eng::Collider* c = ref.get();
        if (!c) continue;
        eng::GameObject& go = c->gameObject();
        eng::Rigidbody* rb = c->attachedRigidbody();
        // Colliders without a body, or on the barrel's own body, are treated as fixed scenery:
        // they are told apart by their own tag and name, and get no push.
        if (!rb || rb == own) {
            const std::string& name = go.name();
            if (go.tag() == "traps") {
                eng::GameObject* parent = go.parentObject();
                eng::GameObject* grand = parent ? parent->parentObject() : nullptr;
                if (auto* trap = grand ? grand->getComponent<TrapsActivation>() : nullptr) trap->activateTrap();
            } else if (contains(name, "killBoxExplosiv")) {
                if (auto* zone = go.getComponent<KillBoxCollider>()) zone->activation();
            } else if (contains(name, "saveArea")) {
                if (auto* area = go.getComponent<SaveArea>()) area->activation();
            } else if (contains(name, "Glass")) {
                if (auto* glass = go.getComponentInParent<BrokenGlass>()) glass->HitGlass();
            }
            continue;
        }
        eng::GameObject& bodyObject = rb->gameObject();
        // From here the tag is read from the body's object, while window names below are read from
        // the collider's object.
        const std::string& tag = bodyObject.tag();
        if (tag == "Human") {
            if (auto* bandit = bodyObject.getComponentInParent<BanditBase>(); firstTime(bandit))
                bandit->addDamageExplosuv(false);
            if (auto* civil = bodyObject.getComponentInParent<CivilBase>(); firstTime(civil))
                civil->addDamageExplosuv(false);
        } else if (tag == "explosiv") {
            // Skips this barrel and starts the other one's timer rather than its blast, so the
            // chain does not recurse inside this loop.
            if (auto* barrel = bodyObject.getComponentInParent<Barrel_explosiv>(); barrel && barrel != this)
                barrel->startExolosivTime();
        } else if (tag == "car") {
            // A window hit breaks and still counts as a hit on the car, as both calls run.
            if (auto* window = contains(go.name(), "window") ? go.getComponent<WindowsCrash>() : nullptr) window->crashed();
            CarTools::shotToCar(go, true);
        } else if (!bodyObject.getComponentInParent<TrapsActivation>()) {
            // A kinematic body ignores forces, so it is released before the push below; bodies
            // that belong to a trap stay as they are.
            rb->isKinematic = false;
        }
        // Cars are left out of the push and get only the reactions above. For the rest it comes
        // after the reaction, once for each collider found.
        if (tag != "car") rb->addExplosionForce(power, centre, radiusExplosiv, upWards, eng::ForceMode::Impulse);
    }
}
