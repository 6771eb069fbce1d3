/*
 * Shared steps for wrecking cars and handling their riders. The functions keep no state between
 * calls and find parts by name under the car they are given. Detaching moves a part to the car's
 * parent, so a second call no longer finds it, and any restyling by name has to come earlier.
 * blast links explosions together: it hurts people, pushes bodies and starts the delayed
 * explosions of barrels and, if asked, of cars.
 */
#include "game/vehicles/CarTools.h"

#include <algorithm>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/audio/SoundControll.h"
#include "game/core/TwistObject.h"
#include "game/core/WindowsCrash.h"
#include "game/player/CameraShake.h"
#include "game/props/Barrel_explosiv.h"
#include "game/actors/ActorAgent.h"
#include "game/vehicles/BanditCar.h"
#include "game/vehicles/CarBanditHelper.h"
#include "game/vehicles/CarIdle.h"

const char* const CarTools::kDoors[4] = {"door_L", "door_R", "door_LB", "door_RB"};
// CarMeshSwisher pairs its crashWhile meshes with these names by index, so the order must not
// change.
const char* const CarTools::kWheels[4] = {"wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR"};

namespace {
// The clamp holds the number within the five recordings whatever the draw gives at its upper end.
int oneToFive() { return std::clamp(eng::Random::range(1, 6), 1, 5); }

// Null arguments keep what the part already has, so a caller can change the mesh, the material,
// both or neither.
void restyle(eng::GameObject& part, const std::shared_ptr<eng::Mesh>& mesh, const std::shared_ptr<eng::Material>& mat) {
    auto* r = part.getComponent<eng::MeshRenderer>();
    if (mesh) {
        if (r) r->mesh = mesh;
        if (auto* f = part.getComponent<eng::MeshFilter>()) f->mesh = mesh;
    }
    if (mat && r) r->setSharedMaterial(mat);
}
}  // namespace

void CarTools::brakeSound(eng::GameObject& car) {
    SoundControll::play("sound/Cars/Brakes/brakes_" + std::to_string(oneToFive()), 1.0f, 0.0f, &car);
}

void CarTools::crashSound(eng::GameObject& car, bool big) {
    // A CarIdle set off by a neighbour's blast passes false and adds only the crash sound.
    if (big) SoundControll::play("sound/Explosions/Explosion");
    SoundControll::play("sound/Explosions/crash/crash_" + std::to_string(oneToFive()), 1.0f, 0.0f, &car);
}

void CarTools::freeBody(eng::Rigidbody* body) {
    if (body) body->isKinematic = false;
}

// Looks at direct children only, which is why detachDoor calls it again for the door's own
// windows. Hiding does not remove a child, so the index stays valid.
void CarTools::hideWindows(eng::GameObject& obj) {
    for (size_t i = 0; eng::Transform* c = obj.transform().child(i); ++i)
        if (contains(c->name(), "window")) c->gameObject().setActive(false);
}

void CarTools::detachDoor(eng::GameObject& car, const std::string& name, const std::shared_ptr<eng::Mesh>& mesh,
                          const std::shared_ptr<eng::Material>& mat) {
    // The back doors, and parts already thrown off, may be missing.
    eng::GameObject* door = eng::Content::child(car, name, eng::Content::optional);
    if (!door) return;
    restyle(*door, mesh, mat);
    door->transform().setParent(car.transform().parent(), true);
    auto* body = door->getComponent<eng::Rigidbody>();
    if (!body) body = door->addComponent<eng::Rigidbody>();
    body->mass = 40;
    // A door may already carry a body that was kinematic while it hung on the car; it must be
    // freed to fall.
    body->isKinematic = false;
    if (auto* box = door->getComponent<eng::BoxCollider>()) {
        box->setEnabled(true);
        box->isTrigger = false;
    }
    hideWindows(*door);
}

void CarTools::detachWheel(eng::GameObject& car, const std::string& name, const std::shared_ptr<eng::Mesh>& mesh,
                           const std::shared_ptr<eng::Material>& mat) {
    eng::GameObject* wheel = eng::Content::child(car, name, eng::Content::optional);
    if (!wheel) return;
    restyle(*wheel, mesh, mat);
    wheel->transform().setParent(car.transform().parent(), true);
    // restyle has already run, so the hull is built from the mesh the wheel ends up with. A
    // collider or body that is already there is kept as it is.
    if (!wheel->getComponent<eng::MeshCollider>()) {
        auto* hull = wheel->addComponent<eng::MeshCollider>();
        hull->convex = true;
        if (auto* r = wheel->getComponent<eng::MeshRenderer>(); r && r->drawnMesh()) {
            const eng::Mesh& m = *r->drawnMesh();
            std::vector<int> tris(m.indices.begin(), m.indices.end());
            hull->setMesh(m.vertices, tris);
        }
    }
    if (!wheel->getComponent<eng::Rigidbody>()) {
        auto* body = wheel->addComponent<eng::Rigidbody>();
        body->mass = 15;
    }
    // Otherwise the loose wheel would go on being turned by TwistObject.
    if (auto* spin = wheel->getComponent<TwistObject>()) spin->setEnabled(false);
}

void CarTools::spinWheels(eng::GameObject& car, bool on) {
    for (const char* w : kWheels)
        if (eng::GameObject* wheel = eng::Content::child(car, w, eng::Content::optional))
            if (auto* spin = wheel->getComponent<TwistObject>()) spin->setEnabled(on);
}

void CarTools::destroyColliders(eng::GameObject& car, std::initializer_list<const char*> names) {
    eng::GameObject* colliders = eng::Content::child(car, "collider", eng::Content::optional);
    if (!colliders) return;
    for (const char* n : names)
        if (eng::GameObject* c = eng::Content::child(*colliders, n, eng::Content::optional)) eng::destroy(c);
}

// reach decides which colliders are found, radius is handed to the push. carsToo covers windows
// and other cars; people, bodies and barrels are handled either way.
void CarTools::blast(const eng::GameObject& self, const eng::Vec3& centre, float reach, float power, float radius,
                     float upWards, bool carsToo) {
    // One person or car can own several colliders. A body with three of them in reach is found
    // three times but pushed once.
    std::vector<const void*> seen;
    auto firstTime = [&seen](const void* who) {
        if (!who || std::find(seen.begin(), seen.end(), who) != seen.end()) return false;
        seen.push_back(who);
        return true;
    };
    // People first, so the ragdolls they become take the push as well.
    const std::vector<eng::Collider*> around = eng::Physics::overlapSphere(centre, reach);
    // Damage in the first loop may destroy colliders, so they are held as Refs and checked again
    // before each use.
    std::vector<eng::Ref<eng::Collider>> hit(around.begin(), around.end());
    for (auto& ref : hit) {
        eng::Collider* c = ref.get();
        if (!c || !c->gameObject().compareTag("Human")) continue;
        if (auto* b = c->gameObject().getComponentInParent<BanditBase>(); b && firstTime(b)) b->addDamageExplosuv(false);
        if (auto* v = c->gameObject().getComponentInParent<CivilBase>(); v && firstTime(v)) v->addDamageExplosuv(false);
    }
    for (auto& ref : hit) {
        eng::Collider* c = ref.get();
        if (!c) continue;
        eng::GameObject& go = c->gameObject();
        // The exploding car's own body is not left out here, unlike in the car checks below.
        if (eng::Rigidbody* rb = c->attachedRigidbody(); rb && firstTime(rb))
            rb->addExplosionForce(power, centre, radius, upWards, eng::ForceMode::Impulse);
        // A barrel in reach goes off after its own short delay.
        if (go.compareTag("explosiv"))
            if (auto* barrel = go.getComponentInParent<Barrel_explosiv>(); barrel && !barrel->_start && firstTime(barrel))
                barrel->startExolosivTime();
        if (!carsToo || !go.compareTag("car")) continue;
        if (contains(go.name(), "window"))
            if (auto* glass = go.getComponent<WindowsCrash>()) glass->crashed();
        // A getaway car before a parked one, as they may share an object tree.
        if (auto* getaway = go.getComponentInParent<CarBanditHelper>()) {
            // The delay keeps a second blast from running inside this loop and lets a chain
            // travel: in a row where each car reaches only the next, the second goes off after
            // about 0.2 seconds and the third after 0.4.
            if (&getaway->gameObject() != &self && firstTime(getaway)) getaway->crasherExplosivLater(0.2f);
        } else if (auto* other = go.getComponentInParent<CarIdle>(); other && &other->gameObject() != &self && firstTime(other)) {
            other->crasherExplosivLater(0.2f);
        }
    }
}

void CarTools::throwBody(eng::Rigidbody* body, float power, float radius, float upWards) {
    if (!body) return;
    body->isKinematic = false;
    eng::Vec3 p;
    // Draws from a cube until the point lies in the unit sphere: (0.9, 0.9, 0) gives 1.62 and is
    // drawn again. Dropping z then puts the push up to one unit beside, above or below the body,
    // so each throw differs.
    do {
        p = eng::Vec3(eng::Random::range(-1.0f, 1.0f), eng::Random::range(-1.0f, 1.0f), eng::Random::range(-1.0f, 1.0f));
    } while (glm::dot(p, p) > 1.0f);
    const eng::Vec3 at = body->transform().position() + eng::Vec3(p.x, p.y, 0);
    body->addExplosionForce(power, at, radius, upWards, eng::ForceMode::Impulse);
}

void CarTools::vibrate() {
    if (CameraShake* s = CameraShake::onMainCamera()) s->vibrate();
}

void CarTools::shake() {
    if (CameraShake* s = CameraShake::onMainCamera()) s->Shake();
}

// Gives null for a missing or empty seat and for an inactive first child; later children are not
// tried.
eng::GameObject* CarTools::rider(eng::GameObject& car, const char* seat) {
    eng::GameObject* s = eng::Content::child(car, std::string("BanditCont/") + seat, eng::Content::optional);
    eng::Transform* first = s ? s->transform().child(0) : nullptr;
    if (!first || !first->gameObject().activeSelf()) return nullptr;
    return &first->gameObject();
}

void CarTools::seatRider(eng::GameObject& rider) {
    // Switched off rather than removed, because killSeated still needs BanditBase to deal the
    // damage.
    if (auto* b = rider.getComponent<BanditBase>()) b->setEnabled(false);
    if (auto* agent = rider.getComponent<ActorAgent>()) agent->setEnabled(false);
    // Seated, the rider's body only answers bullets and never pushes the car.
    for (eng::Collider* c : rider.getComponentsInChildren<eng::Collider>(true)) c->isTrigger = true;
    // An existing BanditCar is reused, so seating the same rider again adds no second one.
    auto* seated = rider.getComponent<BanditCar>();
    if (!seated) seated = rider.addComponent<BanditCar>();
    seated->setEnabled(true);
}

void CarTools::killSeated(eng::GameObject* rider) {
    // Null is accepted, so the result of rider can be passed straight in.
    if (!rider) return;
    rider->transform().setPosition(rider->transform().position() + eng::Vec3(0, 0.5f, 0));
    if (auto* b = rider->getComponent<BanditBase>()) b->addDamageExplosuv(false);
}
