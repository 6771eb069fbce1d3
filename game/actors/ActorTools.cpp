/*
 * Handles the small jobs actors share: matching names, freezing for a pause, throwing props,
 * showing shot trails and electric shocks, and stepping along a path of points. Nothing is
 * remembered here between calls; the saved speed, the kept effect and the path index belong to the
 * caller and come in by reference. A shock runs as lightning(), then moveLightning() and twitch()
 * on each physics step, then hideLightning(); lethalShock() is that sequence as a coroutine.
 */
#include "game/actors/ActorTools.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/RagdollController.h"
#include "game/actors/WayPointNames.h"
#include "game/core/GameControll.h"
#include "game/core/LevelSetup.h"
#include "game/core/SessionShake.h"
#include "game/core/SessionShotTrail.h"

std::string ActorTools::lower(std::string text) {
    // tolower() is undefined for negative character values, so characters go through unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool ActorTools::contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Only text is lowered, so part must be lower case already: "head" is found in "HeadBone", "Head"
// is not.
bool ActorTools::containsLower(const std::string& text, std::string_view part) {
    auto same = [](char a, char b) { return char(std::tolower(static_cast<unsigned char>(a))) == b; };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

bool ActorTools::isHeadHit(const eng::Transform* hit) {
    return hit && (contains(hit->name(), "head") || contains(hit->name(), "hat"));
}

eng::Transform* ActorTools::enemyContainer() {
    eng::GameObject* level = LevelSetup::findRootObject("Level_objects");
    eng::GameObject* enemy = level ? eng::Content::child(*level, "enemy") : nullptr;
    return enemy ? &enemy->transform() : nullptr;
}

// Returns true throughout the pause. The speed is saved only on the first paused call: a second
// save would store the 0 set here, and the agent would stay still after resuming.
bool ActorTools::freezeForPause(const GameControll* gc, eng::Animator* animator, ActorAgent* agent, bool& paused,
                                float& savedSpeed) {
    if (gc && gc->pause) {
        if (!paused) {
            savedSpeed = agent ? agent->speed : 0.0f;
            if (animator) animator->speed = 0;
            if (agent) agent->speed = 0;
            paused = true;
        }
        return true;
    }
    if (paused) {
        if (animator) animator->speed = 1;
        if (agent) agent->speed = savedSpeed;
        paused = false;
    }
    return false;
}

void ActorTools::throwAway(eng::GameObject& thing, eng::Transform* newParent, float strength, const eng::Vec3& centre) {
    thing.transform().setParent(newParent, true);
    if (auto* body = thing.getComponent<eng::Rigidbody>()) {
        // A kinematic body ignores forces, so this comes first.
        body->isKinematic = false;
        body->addExplosionForce(strength, centre, 4.0f, 2.0f);
    }
}

void ActorTools::throwCigarette(eng::Transform& siga, eng::Transform* newParent) {
    // The blast centre sits one unit below, so the cigarette flies up.
    throwAway(siga.gameObject(), newParent, 50.0f, siga.position() - eng::Vec3(0, 1, 0));
    eng::destroy(&siga.gameObject(), kCigaretteBurnOut);
}

void ActorTools::fireTrail(eng::Component& shooter, const eng::Vec3& from, eng::GameObject* wall,
                           const eng::Vec3& target) {
    static const std::string kTrail = "VFX/Bullet_trail";
    eng::GameObject* prefab = eng::Content::prefab(&shooter.gameObject(), kTrail);
    if (!prefab) return;
    eng::Transform& self = shooter.transform();
    // Trails come back from a pool: a shot a second would otherwise make and destroy a copy each time.
    eng::GameObject* trail = eng::ObjectPool::take(*prefab, from, self.rotation(), self.parent());
    auto* effect = trail ? trail->getComponent<SessionShotTrail>() : nullptr;
    if (!effect) return;
    if (wall && wall->transform().childCount() > 0) {
        const int n = int(wall->transform().childCount());
        // The clamp keeps the index valid even if range() returns n.
        const int pick = std::clamp(eng::Random::range(0, n), 0, n - 1);
        effect->setVector(&wall->transform().child(size_t(pick))->gameObject());
    } else {
        effect->setVector(target);
    }
}

void ActorTools::vibrate() {
    SessionShake::vibrateMainCamera();
}

// Creates the effect under the owner on first use and restarts the kept one after that. Returns
// null when the prefab or its particle system is missing.
eng::ParticleSystem* ActorTools::lightning(eng::Ref<eng::ParticleSystem>& kept, eng::Transform& owner,
                                           const std::string& resource) {
    if (!kept) {
        if (eng::GameObject* prefab = eng::Content::prefab(&owner.gameObject(), resource)) {
            eng::GameObject* made = eng::instantiate(*prefab, owner.position(), owner.rotation(), &owner);
            if (made) kept = made->getComponentInChildren<eng::ParticleSystem>(true);
        }
    }
    eng::ParticleSystem* effect = kept.get();
    if (effect) {
        effect->gameObject().setActive(true);
        effect->play();
    }
    return effect;
}

void ActorTools::moveLightning(eng::ParticleSystem* effect, const std::vector<eng::Collider*>& colliders) {
    if (!effect || colliders.empty()) return;
    eng::Collider* c = colliders[size_t(eng::Random::range(0, int(colliders.size())))];
    // Picks a point up to one unit off on each axis, which is then pulled to the nearest point of
    // the collider, so the effect jumps about over the body.
    eng::Vec3 near = c->transform().position() +
                     eng::Vec3(eng::Random::range(-1.0f, 1.0f), eng::Random::range(-1.0f, 1.0f), eng::Random::range(-1.0f, 1.0f));
    effect->transform().setPosition(c->closestPoint(near));
}

void ActorTools::hideLightning(eng::ParticleSystem* effect) {
    if (!effect) return;
    effect->stop();
    effect->gameObject().setActive(false);
}

// Adds to the current angles, so repeated calls wander rather than return to a rest pose.
void ActorTools::twitch(eng::Transform& bone) {
    bone.setLocalEulerAngles(bone.localEulerAngles() + eng::Vec3(eng::Random::range(-4.0f, 4.0f),
                                                                 eng::Random::range(-4.0f, 4.0f),
                                                                 eng::Random::range(-4.0f, 4.0f)));
}

// resource is taken by value because the coroutine outlives the call; owner and kept are
// references and must last until it ends.
eng::Task ActorTools::lethalShock(eng::Component& owner, eng::Ref<eng::ParticleSystem>& kept, std::string resource) {
    if (auto* ragdoll = owner.getComponent<RagdollController>()) ragdoll->EnablePhysics();
    co_await eng::WaitFixedStep();
    std::vector<eng::Ref<eng::Transform>> limbs;
    for (eng::Rigidbody* body : owner.getComponentsInChildren<eng::Rigidbody>(true))
        if (body->gameObject().name() != "hips") limbs.emplace_back(&body->transform());
    std::vector<eng::Collider*> colliders = owner.getComponentsInChildren<eng::Collider>(true);
    lightning(kept, owner.transform(), resource);
    // Two seconds of physics steps: about 100 passes at a fixed step of 0.02.
    for (float passed = 0; passed <= 2.0f; passed += eng::Time::fixedDeltaTime()) {
        for (auto& limb : limbs)
            if (limb) twitch(*limb);
        moveLightning(kept.get(), colliders);
        co_await eng::WaitFixedStep();
    }
    hideLightning(kept.get());
}

// Moves on by one point per call; points must not be empty. With three points the index goes 0, 1,
// 2, and a further call at 2 returns end, or reverses the list when the last point's name marks it
// for that.
ActorTools::RelaxStep ActorTools::stepRelaxPath(std::vector<eng::Ref<eng::Transform>>& points, int& index,
                                                ActorAgent* agent) {
    const size_t last = points.size() - 1;
    if (size_t(index) < last) {
        ++index;
        if (agent && points[size_t(index)]) agent->setDestination(points[size_t(index)]->position());
        return RelaxStep::next;
    }
    eng::Transform* end = points[last].get();
    if (end && WayPointNames::isReverse(end->name())) {
        // Back the way it came; the next arrival check moves it on.
        std::reverse(points.begin(), points.end());
        // Index 0 is now the point it has just reached, so no destination is set. It turns round
        // again at the other end only if that point is marked as well.
        index = 0;
        return RelaxStep::reversed;
    }
    return RelaxStep::end;
}
