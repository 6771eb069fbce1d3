/*
 * Drives a pooled trail from launch to impact. Either setVector overload fixes a direction once
 * and books the return to the pool; fixedUpdate then casts a ray ahead, reports glass to
 * HitReactions and pushes the body. hitOnWall ends the flight, and from then on fixedUpdate just
 * holds the trail in place. onEnable has to run before setVector, because it wipes the launch
 * state.
 */
#include "game/player/BulletTrailEffect.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundControll.h"
#include "game/player/HitReactions.h"

ENG_COMPONENT(BulletTrailEffect) {
    t.field("isStart", &BulletTrailEffect::isStart);
    t.field("Speed", &BulletTrailEffect::Speed);
}

namespace {
// Case counts here: "wallCollider" contains "Coll" but not "col", so that name alone does not pass
// the target test in setVector.
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
// The trail jumps this share of the remaining way when it ends.
constexpr float kWallApproach = 0.95f;
}  // namespace

void BulletTrailEffect::awake() { _rb = getComponent<eng::Rigidbody>(); }

// A trail taken again from its pool starts as a new copy would.
void BulletTrailEffect::onEnable() {
    isStart = false;
    _oldLogic = false;
    _isCollTocka = false;
    _onHitWall = false;
    _target.reset();
    _vec = eng::Vec3(0, 0, 1);
    _targetForEffect = eng::Vec3(0);
    _hitWallPos = eng::Vec3(0);
}

void BulletTrailEffect::setVector(eng::GameObject* target) {
    if (!target) return;
    isStart = true;
    _oldLogic = true;
    _target = target;
    _targetForEffect = target->transform().position();
    _vec = _targetForEffect - transform().position();
    if (contains(target->name(), "col")) _isCollTocka = true;
    eng::ObjectPool::release(gameObject(), 1.0f);
}

void BulletTrailEffect::setVector(const eng::Vec3& target) {
    // The miss is scattered by up to 1.5 in world x and y, while z is kept. _oldLogic is left
    // alone, so this flight depends on onEnable having cleared it.
    _targetForEffect = target + eng::Vec3(eng::Random::range(-1.5f, 1.5f), eng::Random::range(-1.5f, 1.5f), 0.0f);
    isStart = true;
    _vec = _targetForEffect - transform().position();
    eng::ObjectPool::release(gameObject(), 1.0f);
}

void BulletTrailEffect::push() {
    // Called on each physics step of the flight, so the impulses add up: with Speed 20, three
    // steps give 60 in the same direction.
    if (eng::Rigidbody* rb = _rb.get()) rb->addForce(eng::math::safeNormalize(_vec) * Speed, eng::ForceMode::Impulse);
}

void BulletTrailEffect::fixedUpdate() {
    if (isStart) {
        std::vector<eng::RaycastHit> hits = eng::Physics::raycastAll(transform().position(), _vec, 10.0f);
        for (const eng::RaycastHit& hit : hits)
            if (eng::GameObject* go = hit.gameObject(); go && contains(go->name(), "Glass")) HitReactions::hitGlass(*go);

        if (_oldLogic) {
            push();
            eng::GameObject* target = _target.get();
            // A target needs "col" in its name to end in an impact here, within 7 units; with
            // other targets the trail flies on until the pool takes it back.
            if (_isCollTocka && target &&
                glm::length(target->transform().position() - transform().position()) < 7.0f)
                hitOnWall(target->transform().position());
        } else {
            for (const eng::RaycastHit& hit : hits) {
                eng::GameObject* go = hit.gameObject();
                if (go && contains(go->name(), "wallCollider")) {
                    hitOnWall(hit.point);
                    break;
                }
            }
            // hitOnWall clears isStart, so this second test keeps a trail stopped by the loop
            // above from being pushed again in the same step.
            if (isStart) push();
        }
    }
    if (_onHitWall) transform().setPosition(_hitWallPos);
}

void BulletTrailEffect::hitOnWall(const eng::Vec3& pos) {
    static const std::string kImpacts[] = {"sound/Impact_walls/bullet_impact_1", "sound/Impact_walls/bullet_impact_2",
                                           "sound/Impact_walls/bullet_impact_3", "sound/Impact_walls/bullet_impact_4"};
    SoundControll::play(kImpacts[std::clamp(eng::Random::range(1, 5), 1, 4) - 1]);
    isStart = false;
    _onHitWall = true;
    if (eng::Rigidbody* rb = _rb.get()) rb->setVelocity(eng::Vec3(0));
    const eng::Vec3 from = transform().position();
    // With the wall 10 units ahead the trail jumps 9.5 and stops 0.5 short, while the effect below
    // is placed at pos itself.
    _hitWallPos = from + (pos - from) * kWallApproach;
    transform().setPosition(_hitWallPos);
    static const std::string kImpact = "VFX/Enem_bull_exp/B_enemy";
    if (eng::GameObject* templ = eng::Content::prefab(&gameObject(), kImpact)) {
        // The puff comes from a pool too: a copy taken again starts with no
        // particles and no cycle of its last life, as a new copy does.
        eng::GameObject* effect =
            eng::ObjectPool::take(*templ, pos, templ->transform().rotation(), transform().parent());
        if (!effect) return;
        if (auto* particles = effect->getComponentInChildren<eng::ParticleSystem>(true)) {
            particles->stop();
            particles->clear();
            particles->play();
        }
        eng::ObjectPool::release(*effect, 1.0f);
    }
    eng::ObjectPool::release(gameObject(), 0.2f);
}
