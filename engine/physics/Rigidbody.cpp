/*
 * Gives scripts a body interface over a Bullet body that the physics world creates and owns the
 * timing of. Enabling joins the current world and disabling, destroying or destructing leaves it.
 * Calls that push the body first go through prepared(), which brings the simulation up to date,
 * and do nothing when it yields no body or the body is kinematic. Plain velocity reads and
 * isSleeping() skip that step and look at the shared state directly.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

ENG_COMPONENT(Rigidbody) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("constraints", &Rigidbody::constraints);
    t.method("wakeUp", &Rigidbody::wakeUp);
    t.method("sleep", &Rigidbody::sleep);
}

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
    if (state_->world) state_->world->remove(*this);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->add(*this);
}
void Rigidbody::onDisable() {
    if (state_->world) state_->world->remove(*this);
}
void Rigidbody::onDestroy() { onDisable(); }
void Rigidbody::onTransformParentChanged() {
    if (state_->world) state_->world->structureChanged();
}

btRigidBody* Rigidbody::bulletBody() const { return state_->body.get(); }

// The body pointer is read only after prepare() and applySettings(), since bringing the scene up
// to date may change it. A body that exists but is not in the world counts as none. The const_cast
// lets const queries such as worldCenterOfMass() refresh the settings too.
btRigidBody* Rigidbody::prepared() const {
    PhysicsWorld* w = state_->world;
    if (!w) return nullptr;
    w->prepare();
    w->applySettings(const_cast<Rigidbody&>(*this));
    return state_->inWorld ? state_->body.get() : nullptr;
}

Vec3 Rigidbody::velocity() const {
    settleKinematicVelocity(*state_);
    return state_->body && !isKinematic ? toVec(state_->body->getLinearVelocity()) : Vec3(0);
}
void Rigidbody::setVelocity(const Vec3& v) {
    btRigidBody* b = prepared();
    if (!b || isKinematic) return;
    b->setLinearVelocity(toBt(v) * b->getLinearFactor());  // frozen axes stay frozen
    // Bullet does not wake a body when its velocity is set, so a sleeping one would ignore the new
    // value. Zero leaves a sleeper asleep.
    if (glm::dot(v, v) > 0) b->activate(true);
}
Vec3 Rigidbody::angularVelocity() const {
    settleKinematicVelocity(*state_);
    return state_->body && !isKinematic ? toVec(state_->body->getAngularVelocity()) : Vec3(0);
}
void Rigidbody::setAngularVelocity(const Vec3& w) {
    btRigidBody* b = prepared();
    if (!b || isKinematic) return;
    b->setAngularVelocity(toBt(w) * b->getAngularFactor());
    if (glm::dot(w, w) > 0) b->activate(true);
}

Vec3 Rigidbody::position() const { return transform().position(); }

Vec3 Rigidbody::worldCenterOfMass() const {
    // Called for its side effect: it refreshes the state before centerOfMass is read. That offset
    // is rotated and moved but not scaled.
    prepared();
    return transform().position() + transform().rotation() * state_->centerOfMass;
}

namespace {
// An inverse mass of zero means immovable in Bullet, so the fallback avoids dividing by zero.
float bodyMass(const btRigidBody& b, float fallback) { return b.getInvMass() > 0 ? 1.0f / b.getInvMass() : fallback; }
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = prepared();
    if (!b || isKinematic) return;
    float m = bodyMass(*b, mass);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(toBt(force)); break;
        // Bullet divides by mass, so multiplying first cancels it: 3 on a 2 kg body becomes force
        // 6 and accelerates it by 3. Forces act over the next step, impulses change velocity at
        // once.
        case ForceMode::Acceleration: b->applyCentralForce(toBt(force * m)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(toBt(force)); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(toBt(force * m)); break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = prepared();
    if (!b || isKinematic) return;
    btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Per unit of inertia: turn the wanted angular change into torque.
            btVector3 inv = b->getInvInertiaDiagLocal();
            btMatrix3x3 basis = b->getWorldTransform().getBasis();
            // Vector times matrix multiplies by the transpose, which takes the torque from world
            // to body axes, where the inertia is diagonal. With inverse inertia 0.5, a wanted
            // change of 3 needs torque 6. An axis with zero inverse inertia cannot turn and gets
            // 0.
            btVector3 local = t * basis;
            btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                             inv.z() > 0 ? local.z() / inv.z() : 0);
            btVector3 world = basis * scaled;
            if (mode == ForceMode::Acceleration) b->applyTorque(world);
            else b->applyTorqueImpulse(world);
            break;
        }
    }
    b->activate(true);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    btRigidBody* b = prepared();
    if (!b || isKinematic) return;
    float m = bodyMass(*b, mass);
    // Bullet expects the offset from the centre of mass in world axes, not a world position.
    btVector3 rel = toBt(position - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force: b->applyForce(toBt(force), rel); break;
        case ForceMode::Acceleration: b->applyForce(toBt(force * m), rel); break;
        case ForceMode::Impulse: b->applyImpulse(toBt(force), rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(toBt(force * m), rel); break;
    }
    b->activate(true);
}

void Rigidbody::addExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* b = prepared();
    if (!b || isKinematic) return;
    Vec3 com = worldCenterOfMass();
    // Distance to the body's surface, so a large body near the blast is not missed.
    float distance = glm::length(com - center);
    for (Collider* c : state_->colliders) distance = std::min(distance, glm::length(c->closestPoint(center) - center));
    // A radius of zero or less means no limit and full force. Otherwise force fades linearly:
    // radius 10 with the surface 4 away gives 0.6.
    float falloff = 1.0f;
    if (radius > 0) {
        if (distance > radius) return;
        falloff = 1.0f - distance / radius;
    }
    // Lowering the origin tilts the push upwards without affecting the falloff, which is already
    // computed.
    Vec3 from = center - Vec3(0, upwardsModifier, 0);
    Vec3 dir = com - from;
    // A blast at the centre of mass has no direction to normalize, so it pushes straight up.
    dir = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : Vec3(0, 1, 0);
    addForce(dir * (force * falloff), mode);
}

void Rigidbody::sleep() {
    btRigidBody* b = prepared();
    if (!b || isKinematic) return;
    // Clearing both velocities keeps the old motion from resuming on waking.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = prepared()) b->activate(true);
}

bool Rigidbody::isSleeping() const {
    return state_->body && state_->inWorld && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::movePosition(const Vec3& p) {
    transform().setPosition(p);
    // Passes the new pose to the simulation now instead of at the next step.
    if (state_->world) state_->world->prepare();
}

void Rigidbody::moveRotation(const Quat& q) {
    transform().setRotation(q);
    if (state_->world) state_->world->prepare();
}

}  // namespace eng
