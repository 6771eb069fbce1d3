/*
 * Flies a bullet in fixed steps and resolves what it meets. setVector arms the object, then
 * fixedUpdate lets hitCheck look ahead before it moves, and accepted hits go through dispatch to
 * HitReactions. stop switches the object off so that setVector can arm it again, except for
 * shotgun pellets. With the explosive perk hitCheck also starts explosionSequence, which applies
 * area damage separately from the direct hit.
 */
#include "game/player/HeroBulet.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameControll.h"
#include "game/core/GameSettingWeapon.h"
#include "game/core/StaticFunction.h"
#include "game/player/HeroController.h"
#include "game/player/HitReactions.h"

ENG_COMPONENT(HeroBulet) {
    t.field("weaponeType", &HeroBulet::weaponeType);
    t.field("waitTime", &HeroBulet::waitTime);
    t.field("mainBulletShotGun", &HeroBulet::mainBulletShotGun);
}

namespace {

constexpr int kIgnoredLayer = 30;
// At the speed of 2 set in startAsCopyOf, 120 steps carry the bullet 240 units.
constexpr int kFlightSteps = 120;

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The object a hit names: the body's object when the collider belongs to one.
eng::GameObject* hitObject(const eng::RaycastHit& hit) {
    if (eng::Transform* t = hit.transform.get()) return &t->gameObject();
    return hit.gameObject();
}

// A short-lived effect at a hit, under the bullet's parent.
eng::GameObject* spawnEffect(const char* path, const eng::Vec3& at, const eng::Quat* facing, eng::Transform* parent,
                             float lifetime) {
    eng::GameObject* templ = eng::Content::prefab(parent ? &parent->gameObject() : nullptr, path);
    if (!templ) return nullptr;
    const eng::Quat rotation = facing ? *facing : templ->transform().rotation();
    eng::GameObject* effect = eng::instantiate(*templ, at, rotation, parent);
    // A lifetime of 0 leaves the effect alive, and the caller has to destroy it.
    if (lifetime > 0) eng::destroy(effect, lifetime);
    return effect;
}

eng::Quat facingNormal(const eng::RaycastHit& hit) { return eng::math::lookRotation(eng::math::safeNormalize(hit.normal)); }

}  // namespace

void HeroBulet::awake() { findSession(); }

void HeroBulet::findSession() {
    _camMain = eng::Camera::main();
    _gc = GameControll::gameControll.get();
    if (GameControll* gc = _gc.get()) _hero = dynamic_cast<HeroController*>(gc->hero.get());
}

int HeroBulet::perk() const { return _gc ? _gc->getPerk() : 0; }

eng::Vec3 HeroBulet::gunPosition() const {
    eng::Camera* cam = _camMain.get();
    return cam ? cam->transform().position() : transform().position();
}

void HeroBulet::startAsCopyOf(const HeroBulet& model) {
    weaponeType = model.weaponeType;
    waitTime = model.waitTime;
    mainBulletShotGun = model.mainBulletShotGun;
    // The settings are copied but the flight state is reset, so a copy of a flying bullet waits
    // for its own setVector.
    _start = false;
    _direction = eng::Vec3(0, 0, 1);
    _innet = kFlightSteps;
    _speed = 2;
    findSession();
}

// The flight and its rays follow the transform's forward axis, so the object also has to be
// rotated towards the target.
void HeroBulet::setVector(const eng::Vec3& vec) {
    _direction = vec;
    _start = true;
    _innet = kFlightSteps;
    gameObject().setActive(true);
    if (HeroController* h = _hero.get()) {
        eng::Transform* parent = h->transform().parent();
        eng::Transform* grand = parent ? parent->parent() : nullptr;
        if (grand) transform().setParent(grand);
    }
}

void HeroBulet::stop() {
    // Because _start stays true for a pellet, neither a hit nor the step counter ends its flight.
    if (isShotGun()) return;  // pellets fly until their object goes
    _innet = kFlightSteps;
    _start = false;
    // Undoes the growth of 0.2 per step, so the next flight starts at normal size.
    transform().setLocalScale(eng::Vec3(1));
    gameObject().setActive(false);
}

void HeroBulet::fixedUpdate() {
    if (!_start) return;
    hitCheck();
    // hitCheck may have stopped the bullet, which must then not move or grow.
    if (!_start) return;
    transform().translate(transform().forward() * _speed, eng::Space::World);
    transform().setLocalScale(transform().localScale() + eng::Vec3(0.2f));
    if (--_innet <= 0) stop();
}

void HeroBulet::hitCheck() {
    // The ray covers the coming step plus one unit, 3 units at speed 2, so the bullet cannot jump
    // over a thin collider between two steps.
    std::vector<eng::RaycastHit> hits = eng::Physics::raycastAll(transform().position(), transform().forward(),
                                                                 _speed + 1.0f, ~(1 << kIgnoredLayer));
    if (hits.empty()) return;
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    if (!_gc || !_hero) findSession();

    // Limits the blast to one per call, however many objects the ray meets.
    bool exploded = false;
    // The order inside the loop matters: the blast is started before skipped objects are filtered
    // out, so such an object can still set it off.
    for (size_t i = 0; i < hits.size(); ++i) {
        const eng::RaycastHit& hit = hits[i];
        eng::GameObject* obj = hitObject(hit);
        if (!obj) continue;
        const std::string& name = obj->name();

        // The first pane on the way shatters and lets the bullet through.
        if (contains(name, "Glass") && HitReactions::hitGlass(*obj) && i == 0) continue;

        if (!exploded && perk() == int(CameraControll::PerkType::explosiv) && !contains(name, "Bullet_trail")) {
            exploded = true;
            startSequence(explosionSequence(hit));
        }
        if (StaticFunction::isSkippedShot(obj->transform())) continue;

        eng::GameObject* first = hitObject(hits[0]);
        if (i == 0 || (i == 1 && first && first->name() == "collider")) impactEffect(hit);

        dispatch(hit);

        // For a pellet stop does nothing; the return is what limits it to one dispatched object
        // per step.
        if (StaticFunction::isBreakAfterShot(obj->transform()) || isShotGun()) {
            stop();
            return;
        }
    }
}

void HeroBulet::impactEffect(const eng::RaycastHit& hit) {
    eng::GameObject* obj = hitObject(hit);
    const int p = perk();
    // The electric effect is left out on people, who get the ordinary impact below. The explosive
    // perk gets neither, since explosionSequence spawns its own effect.
    if (p == int(CameraControll::PerkType::electro) && obj && obj->tag() != "Human") {
        const eng::Quat facing = facingNormal(hit);
        spawnEffect("VFX/Magic/Lightning_bull", hit.point, &facing, transform().parent(), 0.5f);
    } else if (p != int(CameraControll::PerkType::explosiv)) {
        if (HeroController* h = _hero.get()) h->bulletExpl(hit.point, hit, isShotGun(), 0);
    }
}

void HeroBulet::dispatch(const eng::RaycastHit& hit) {
    eng::GameObject& obj = *hitObject(hit);
    const std::string& name = obj.name();
    const std::string& tag = obj.tag();
    const int damage = _hero ? _hero->getDamage() : 0;

    if (tag == "Human") {
        // The return value tells whether the target was handled as a bandit; otherwise the hit is
        // tried on a civilian.
        if (HitReactions::damageBandit(obj, hit, gunPosition(), damage,
                                       DamageFlags{.isShotGun = isShotGun(), .mainBullDrob = mainBulletShotGun})) {
            // The money effect appears when the multiplier is above 1, and only for a bandit hit.
            if (_gc && _gc->getMoreMoneyPerkAll() > 1.0f)
                spawnEffect("VFX/Magic/Money_effect", hit.point, nullptr, transform().parent(), 2.0f);
        } else {
            HitReactions::damageCivil(obj, hit, gunPosition(), damage);
        }
    } else if (contains(name, "props")) {
        if (eng::Rigidbody* rb = hit.rigidbody.get())
            rb->addForce((rb->position() - gunPosition()) * 10.0f, eng::ForceMode::Impulse);
    } else if (contains(name, "bottle")) {
        HitReactions::bottle(obj);
    } else if (tag == "explosiv") {
        HitReactions::barrel(obj);
    } else if (tag == "traps") {
        HitReactions::trap(obj);
    } else if (contains(name, "window")) {
        HitReactions::window(obj);
    } else if (tag == "car" && (name == "motor" || name == "leftWheel" || name == "rightWheel")) {
        HitReactions::carPart(obj);
    } else if (tag == "car" && !(_gc && _gc->CarHero()) && name == "forShotRB") {
        HitReactions::carShot(obj, false);
    } else if (contains(name, "city_bezier")) {
        HitReactions::cityCar(obj);
    }
}

// The hit is taken by value because the sequence can outlive the list in hitCheck that it came
// from.
eng::Task HeroBulet::explosionSequence(eng::RaycastHit hit) {
    const eng::Quat facing = facingNormal(hit);
    eng::Ref<eng::GameObject> effect = spawnEffect("VFX/Magic/Explosion_bull", hit.point, &facing, transform().parent(), 0);
    eng::Ref<eng::ParticleSystem> particles;
    if (effect) {
        particles = effect->getComponentInChildren<eng::ParticleSystem>(true);
        // Held back so that the particles start with the damage, after the pellet's delay.
        if (particles) particles->stop();
    }
    if (isShotGun()) {
        const float spread = GameSettingWeapon::gameSettingWeapon ? GameSettingWeapon::gameSettingWeapon->timeDrobEffect : 0.3f;
        // A random delay spreads the blasts of pellets that land together.
        co_await eng::WaitSeconds(eng::Random::range(0.0f, spread));
    }
    checkExplosivPerc(hit);
    if (eng::ParticleSystem* p = particles.get()) p->play();
    // The half second counts from the blast, not from the spawn, so a delayed pellet's effect is
    // not cut short.
    if (eng::GameObject* e = effect.get()) eng::destroy(e, 0.5f);
}

void HeroBulet::checkExplosivPerc(const eng::RaycastHit& rayC) {
    // Tested again because the perk may have changed during the wait.
    if (perk() != int(CameraControll::PerkType::explosiv)) return;
    const float radius = isShotGun() ? 1.0f : 2.0f;
    const float force = isShotGun() ? 25.0f : 50.0f;
    // Integer division: a damage of 25 gives 2, and anything below 10 gives 0.
    const int damage = (_hero ? _hero->getDamage() : 0) / 10;
    // One person can have several colliders in the sphere. Remembering the bandit or civilian
    // behind each collider makes the blast hurt them once, and a null result is refused.
    std::vector<const void*> hurt;
    auto firstTime = [&hurt](const void* who) {
        if (!who || std::find(hurt.begin(), hurt.end(), who) != hurt.end()) return false;
        hurt.push_back(who);
        return true;
    };

    for (eng::Collider* c : eng::Physics::overlapSphere(rayC.point, radius)) {
        eng::GameObject& go = c->gameObject();
        eng::Rigidbody* rb = c->attachedRigidbody();
        // Colliders without a body, and the bullet's own, get no damage or push and are tested for
        // glass.
        if (rb && &rb->gameObject() != &gameObject()) {
            if (go.tag() == "Human") {
                if (firstTime(HitReactions::bandit(go)))
                    HitReactions::damageBandit(go, rayC, gunPosition(), damage, DamageFlags{.isExplosivBullet = true});
                if (firstTime(HitReactions::civil(go)))
                    HitReactions::damageCivil(go, rayC, gunPosition(), damage);
            }
            if (go.tag() == "car") {
                if (contains(go.name(), "window")) HitReactions::window(go);
                // Cars react through carShot and receive no explosion force.
                HitReactions::carShot(go, true);
            } else {
                // Bodies with a mass of exactly 1 get a tenth of the force: 5 instead of 50, or
                // 2.5 instead of 25 for a pellet.
                const float strength = rb->mass == 1.0f ? force / 10.0f : force;
                rb->addExplosionForce(strength, rayC.point, radius, 3.0f, eng::ForceMode::Impulse);
            }
        } else if (contains(go.name(), "Glass")) {
            HitReactions::hitGlass(go);
        }
    }
}
