/*
 * Runs the rigid-body simulation on Bullet and keeps it in step with the scene's colliders, bodies
 * and joints. A fixed step rebuilds what changed, pushes moved transforms to Bullet, simulates,
 * writes dynamic poses back and then tells components which pairs touch. Queries take a shorter
 * path: they bring structure and poses up to date, then ask Bullet. Bullet's objects lead back to
 * the scene through their ObjectTag, which the pair filter, the contact code and the queries read.
 * The order inside a rebuild matters: colliders make shapes, bodies gather these into compounds,
 * and joints attach to the finished bodies.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeHash.h"
#include "engine/physics/SweptBodies.h"

namespace eng {

namespace {
// Before any Bullet object of the program is made.
[[maybe_unused]] const bool kBulletMemoryInstalled = (BulletMemory::install(), true);
}  // namespace

ENG_REGISTER_SYSTEM(PhysicsWorld);

namespace {

// Contact points further apart than this are kept by Bullet for warm
// starting but do not count as touching.
constexpr float kTouchDistance = 0.005f;
// Longest ray handed to Bullet. An infinite maxDistance is cut to this, so the ray's end point and
// the distances worked out from hit fractions stay finite.
constexpr float kFarAway = 1.0e6f;
// A body is at rest while its speeds stay under Bullet's usual thresholds,
// or while its smoothed motion carries less kinetic energy per unit mass than
// this (the usual sleep threshold of game engines); resting for two seconds
// puts its island to sleep. Ragdoll limbs lying on the ground tremble at a
// few radians per second around a still pose: only the second test lets them sleep.
constexpr float kRestLinear = 0.8f, kRestAngular = 1.0f;
// For scale: a body drifting at 0.1 without spin carries 0.5 * 0.1 * 0.1 = 0.005, so its smoothed
// motion has to be slower than that to count as rest.
constexpr float kSleepEnergy = 0.005f;
constexpr float kSettleSeconds = 0.5f;

// The result depends on the order of the calls, so scales such as (1, 2, 1) and (2, 1, 1) give
// different signatures in general.
size_t mix(size_t seed, size_t v) { return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }
size_t hashFloat(float f) { return floatKey(f); }

// The object's own origin, which is what BodyState::pose holds; bodyPose gives the centre of mass
// that Bullet works with.
Pose poseOf(const Transform& t) { return {t.position(), t.rotation()}; }

ObjectKind kindOf(const Rigidbody* b) {
    if (!b) return ObjectKind::Static;
    return b->isKinematic ? ObjectKind::Kinematic : ObjectKind::Dynamic;
}

// Null for an object without a user pointer, such as the probe of overlapSphere, so callers have
// to handle that case.
const ObjectTag* tagOf(const btCollisionObject* o) { return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr; }

// Bullet's damping keeps (1 - d)^dt of the velocity per step; drag keeps 1 / (1 + drag dt).
float dampingFor(float drag, float dt) {
    // Solving (1 - d)^dt = 1 / (1 + drag dt) for d gives the formula below. With drag 1 and dt
    // 0.02 a step keeps 1 / 1.02 = 0.980 of the velocity, and 0.980^50 is about 0.37, so d is
    // about 0.63. The result depends on dt, which is why applySettings sets the damping again when
    // the step length changes. A dt of zero has to leave here, as it would divide by zero.
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// A listener may add or destroy components: the call goes to those the
// object had when it began, each while it still exists. The lists are kept
// between calls (a call may deliver again from inside, so one per depth).
template <class F> void deliver(GameObject* go, F&& call) {
    if (!go || !go->alive() || !go->activeInHierarchy()) return;
    static std::vector<std::vector<Ref<Component>>> lists;
    static size_t depth = 0;
    if (lists.size() <= depth) lists.resize(depth + 1);
    // The list is taken out of `lists` while it is walked: a nested call may grow `lists` and move
    // its elements, which would pull a list still in place from under the loop.
    std::vector<Ref<Component>> targets = std::move(lists[depth]);
    targets.clear();
    for (auto& c : go->components()) targets.emplace_back(c.get());
    ++depth;
    for (auto& r : targets)
        if (Component* c = r.get()) call(*c);
    --depth;
    targets.clear();
    // The slot is looked up again instead of being held by reference, since nested calls may have
    // moved `lists`. Clearing beforehand lets go of the references but keeps the room for the next
    // call at this depth.
    lists[depth] = std::move(targets);
}

}  // namespace

// Decides which pairs Bullet looks at: layers that may meet, never a body
// with itself, and only pairs that can push or report something.
struct LayerFilter : btOverlapFilterCallback {
    // Set in the PhysicsWorld constructor before the filter goes to the pair cache; the test below
    // uses it without a check.
    const PhysicsWorld* owner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectTag* a = tagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ObjectTag* b = tagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // Without both tags there is no kind or layer to judge by, so the pair is let through.
        if (!a || !b) return true;
        // Most pairs (bones near the town's walls) neither push nor report.
        if (a->kind != ObjectKind::Dynamic && b->kind != ObjectKind::Dynamic && !a->trigger && !b->trigger)
            return false;
        // The tags hold the layer as it was when the object was added. Bullet asks this when a
        // pair is first made, so a new layer or matrix takes effect only once the object is taken
        // out and added again.
        if (!owner->layersCollide(a->layer, b->layer)) return false;
        // A trigger riding on a body carries that body in its tag too, so it does not meet the
        // body's own solid shapes.
        if (a->body && a->body == b->body) return false;
        if (a->kind == ObjectKind::Dynamic || b->kind == ObjectKind::Dynamic) return true;
        // What is left here are pairs with a trigger and no dynamic side. They count only if one
        // side is kinematic: a trigger without a body against a wall without a body reports
        // nothing.
        bool anyBody = a->kind != ObjectKind::Static || b->kind != ObjectKind::Static;
        return (a->trigger || b->trigger) && anyBody;
    }
};

// Bullet looks at a pair while either object is active, and static geometry
// counts as active: a body long asleep on the ground would be tested against
// it every step to no effect. Such pairs wait until the body wakes. A body
// that has just fallen asleep is still tested once more at its final pose.
struct RestingDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        return !(longAsleep(a) && solidStatic(b)) && !(longAsleep(b) && solidStatic(a));
    }
    static bool longAsleep(const btCollisionObject* o) {
        const ObjectTag* t = tagOf(o);
        // A tag with a collider belongs to a standalone collider, not to a body. judgeRest counts
        // stepsAsleep before each step: a body that fell asleep during the last step enters this
        // one with 1 and is still tested, and from the next step on it has 2 and waits.
        return t && !t->collider && t->body && o->getActivationState() == ISLAND_SLEEPING && t->stepsAsleep >= 2;
    }
    static bool solidStatic(const btCollisionObject* o) {
        const ObjectTag* t = tagOf(o);
        // Triggers are left out, so a body asleep inside one goes on being tested against it.
        return t && t->collider && t->kind == ObjectKind::Static && !t->trigger;
    }
};

// Two colliders that touch, with a the one of lower instance id, so a pair has the same key
// whichever way round Bullet lists it. The raw pointers serve as identity only, for the pair
// tables and dropPairsOf, and must not be read through: the collider may be gone by then, which a
// and b can tell.
struct ContactPair {
    Ref<Collider> a, b;
    Collider* rawA = nullptr;
    Collider* rawB = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> points;  // as seen from a
    Vec3 relativeVelocity{0};         // b's minus a's
};

struct PhysicsWorld::Impl {
    PhysicsWorld& owner;

    // The scene state behind a Bullet body, or null. Standalone colliders name a body in their tag
    // as well, hence the test for a collider, and the last check accepts only the btRigidBody that
    // the state holds now.
    static BodyState* bodyStateOf(const btCollisionObject* o) {
    const ObjectTag* t = tagOf(o);
    if (!t || t->collider || !t->body) return nullptr;
    BodyState* st = t->body->state_.get();
    return st->body.get() == o ? st : nullptr;
}

// Bullet works out every kinematic body's velocity from its last two poses
// each step, though only the solver reads it, and only for bodies that push
// a dynamic one (actors' bones walking about push nothing most of the time).
// This world keeps the two poses and works the velocity out, the same way,
// for the bodies the solver is about to meet.
struct KinematicWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_collisionObjects.size(); i++) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            BodyState* st = bodyStateOf(body);
            // A velocity that was not asked for since the last step is dropped here; the two poses
            // stored below replace it.
            if (st) st->velocityPending = false;
            // Bullet's own way remains for bodies this world has no state for, for a zero step,
            // and for bodies set up differently from what applySettings does.
            if (!st || timeStep == 0 || body->getMotionState() || body->getActivationState() != DISABLE_DEACTIVATION) {
                body->saveKinematicState(timeStep);
                continue;
            }
            // From the pose of the step before to the present one. A body that went 0.1 along x in
            // a step of 0.02 s stands for a velocity of 5.
            st->velocityFrom = body->getInterpolationWorldTransform();
            st->velocityTo = body->getWorldTransform();
            st->velocityStep = timeStep;
            st->velocityPending = true;
            // The present pose becomes the start for the next step, as in Bullet's own version.
            // Without this the next velocity would cover the movement of several steps as if it
            // had happened in one.
            body->getInterpolationWorldTransform() = body->getWorldTransform();
        }
    }

    // Called when the step's manifolds exist and just before the solver reads velocities, so this
    // is the last moment to fill in those left pending. The bodies it can meet are found through
    // the manifolds and the joints.
    void solveConstraints(btContactSolverInfo& info) override {
        btDispatcher& d = *getDispatcher();
        for (int m = 0; m < d.getNumManifolds(); ++m) {
            const btPersistentManifold* man = d.getManifoldByIndexInternal(m);
            settle(man->getBody0());
            settle(man->getBody1());
        }
        for (int c = 0; c < getNumConstraints(); ++c) {
            btTypedConstraint* k = getConstraint(c);
            // Between two kinematic bodies a joint is never solved.
            if (k->getRigidBodyA().isStaticOrKinematicObject() && k->getRigidBodyB().isStaticOrKinematicObject())
                continue;
            settle(&k->getRigidBodyA());
            settle(&k->getRigidBodyB());
        }
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

    static void settle(const btCollisionObject* o) {
        if (!o || !o->isKinematicObject()) return;
        // Standalone colliders riding on a body are kinematic objects too, but bodyStateOf gives
        // null for them and they are passed over.
        if (BodyState* st = bodyStateOf(o)) settleKinematicVelocity(*st);
    }
};
    btDefaultCollisionConfiguration config;
    RestingDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared after the configuration, dispatcher, broadphase and solver it is built from:
    // members are destroyed in reverse order, so the world goes while those still stand.
    KinematicWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    SweptBodies swept;

    // The world does not own the components in these three lists. Each has to leave through
    // remove() before it is destroyed, or the next step walks over a dead pointer.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<CharacterJoint*> joints;
    std::vector<ContactPair> pairs;    // touching after the last step
    std::vector<ContactPair> earlier;  // the step before; room reused
    std::vector<std::vector<ContactPoint>> spareContactRoom;  // points' room of pairs no longer touching
    // Positions, not pairs: entered and stayed point into `pairs`, left points into `earlier`.
    std::vector<size_t> entered, stayed, left;
    // While `reporting` is set, reset() and dropPairsOf only note what they were asked to do, in
    // clearLater and dropLater, because processContacts is walking the lists by position.
    bool reporting = false, clearLater = false;
    std::vector<const void*> dropLater;
    // Set when membership or the layer matrix changes, or through structureChanged(). It makes
    // rebuild() look up attached bodies afresh and makes prepare() rebuild between steps.
    bool structureDirty = true;
    bool collidersStale = false;  // a body changed kind during this rebuild: its triggers build again
    // Transform::poseVersion() as of the last syncPoses. While the two agree, a query has no moved
    // transform to push.
    uint64_t poseVersion = ~uint64_t(0);
    // Source of the rising `order` numbers by which overlapSphere sorts its result.
    uint64_t registrations = 0;
    float stepLength = 0.02f;

    explicit Impl(PhysicsWorld& o) : owner(o) {}

    static bool registered(const Rigidbody* b, const PhysicsWorld* w) { return b && b->state_->world == w; }

    // A body that is not registered with this world counts as none, so its colliders are treated
    // as static.
    Rigidbody* attachedBodyOf(const Collider& c) const {
        Rigidbody* b = c.getComponentInParent<Rigidbody>();
        return registered(b, &owner) ? b : nullptr;
    }

    // attachedBodyOf through the collider's memory. Bodies join and leave
    // only through add/remove (which mark the structure dirty), so while the
    // chain of parents is the same the answer is too.
    Rigidbody* rememberedBodyOf(Collider& c, bool regroup) const {
        ColliderState& st = *c.state_;
        // No object changed its parent since the last look: the chain is the same.
        const uint64_t hierarchy = Transform::hierarchyVersion();
        if (!regroup && st.hierarchySeen == hierarchy) return st.attached;
        st.hierarchySeen = hierarchy;
        bool same = !regroup;
        size_t i = 0;
        for (const Transform* t = &c.transform(); t; t = t->parent(), ++i) {
            if (i < st.parents.size() && st.parents[i] == t) continue;
            // At the first difference the remembered tail is cut off and the rest is filled from
            // the live chain. If [self, arm, root] was remembered and self now hangs under leg,
            // the list is cut to [self] and grows to [self, leg, ...].
            if (i < st.parents.size()) st.parents.resize(i);
            st.parents.push_back(t);
            same = false;
        }
        // The new chain may be just the beginning of the old one, as when an object is taken off
        // its parent. The loop then sees no difference and only the length tells.
        if (i != st.parents.size()) {
            st.parents.resize(i);
            same = false;
        }
        if (!same) st.attached = attachedBodyOf(c);
        return st.attached;
    }

    // The body a registered collider moves with, as of this step's rebuild.
    static Rigidbody* stepBodyOf(const Collider& c) { return c.state_->attached; }

    // ---- colliders --------------------------------------------------------------

    void detach(Collider& c) {
        ColliderState& st = *c.state_;
        if (st.standalone) {
            world.removeCollisionObject(st.standalone.get());
            st.standalone.reset();
        }
        if (Rigidbody* b = st.body) {
            // Cleared first, because rebuildBody gathers its members by this pointer and would
            // otherwise take the collider in again.
            st.body = nullptr;
            // The body's shape still points at this collider's: rebuild it without.
            b->state_->dirty = true;
            rebuildBody(*b);
        }
        st.built = false;
    }

    // The collider's lossy scale, read again only after its transform changed.
    // A moving object keeps its scale: while no local scale was set and no
    // parent changed anywhere, the one read before still holds.
    static Vec3 scaleOf(const Collider& c) {
        ColliderState& st = *c.state_;
        const Transform& t = c.transform();
        // Two checks save the costly read. If the transform has not changed, the scale stands; if
        // it has only moved, the counters for scales and parents are unchanged and the scale
        // stands as well. The value is kept without sign, so a mirrored object with scale (-1, 1,
        // 1) gets the shape of (1, 1, 1).
        if (st.scaleSeen == t.version()) return st.scale;
        st.scaleSeen = t.version();
        const uint64_t scales = Transform::scaleVersion(), hierarchy = Transform::hierarchyVersion();
        if (st.scaleStamp == scales && st.scaleHierarchy == hierarchy) return st.scale;
        st.scale = glm::abs(t.lossyScale());
        st.scaleStamp = scales;
        st.scaleHierarchy = hierarchy;
        return st.scale;
    }

    // Covers what forces a collider to be built anew: shape, scale, trigger flag, layer, the body
    // it belongs to, whether it joins that body's compound, and the body's kind. The pose is left
    // out on purpose, since syncPoses and childPosesMovedSinceSeen follow movement without
    // building the shape again. A new property that affects the Bullet object has to be mixed in
    // here, or changing it has no effect.
    size_t signatureOf(const Collider& c, Rigidbody* attached, bool joins) const {
        Vec3 s = scaleOf(c);
        size_t h = c.shapeSignature();
        h = mix(h, hashFloat(s.x));
        h = mix(h, hashFloat(s.y));
        h = mix(h, hashFloat(s.z));
        h = mix(h, c.isTrigger ? 1 : 2);
        h = mix(h, size_t(c.gameObject().layer()));
        h = mix(h, std::hash<const void*>{}(attached));
        h = mix(h, joins ? 3 : 4);
        h = mix(h, attached && attached->isKinematic ? 5 : 6);
        return h;
    }

    // Where the collider's shape sits in the world: at the collider's offset, not at the object's
    // origin.
    Pose colliderPose(const Collider& c) const {
        const Transform& t = c.transform();
        return {t.transformPoint(c.localOffset()), t.rotation()};
    }

    // Brings one collider up to date, and returns early when its signature is unchanged. A solid
    // collider that can join its body becomes a child of the body's compound. The others, triggers
    // included, get a collision object of their own; if they belong to a body, that object is
    // kinematic and syncPoses moves it along.
    void buildCollider(Collider& c, bool regroup) {
        ColliderState& st = *c.state_;
        Rigidbody* attached = rememberedBodyOf(c, regroup);
        bool joins = attached && !c.isTrigger && c.canJoinBody();
        size_t sig = signatureOf(c, attached, joins);
        if (st.built && sig == st.signature) return;
        // Has to come before the new shape is stored below, which frees the old one: until it is
        // detached, the standalone object or the body's compound still points at the old shape.
        detach(c);
        st.signature = sig;
        st.built = true;
        st.shape = c.createShape(scaleOf(c));
        // Without a shape the collider still counts as built, so creating one is not tried again
        // until the signature changes.
        if (!st.shape) return;
        // OverlapCollector finds the collider through this pointer when Bullet hands it a child
        // shape of a compound.
        st.shape->setUserPointer(&c);
        if (joins) {
            // A trigger that turned solid leaves its standalone tag behind with its object.
            st.tag = ObjectTag{};
            st.body = attached;
            // Only marks the body. rebuild() goes through the bodies after the colliders, so
            // several colliders joining at once cost one new compound.
            attached->state_->dirty = true;
            return;
        }
        st.tag = ObjectTag{&c, attached, kindOf(attached), c.isTrigger, c.gameObject().layer()};
        st.standalone = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *st.standalone;
        o.setCollisionShape(st.shape.get());
        o.setUserPointer(&st.tag);
        int flags = attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        if (attached) o.setActivationState(DISABLE_DEACTIVATION);
        st.pose = colliderPose(c);
        // A version the transform is not expected to have, so the next syncPoses looks at the pose
        // once more.
        st.poseSeen = ~uint64_t(0);
        o.setWorldTransform(toBt(st.pose.rotation, st.pose.position));
        o.setInterpolationWorldTransform(o.getWorldTransform());
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    // ---- bodies -----------------------------------------------------------------

    Pose bodyPose(const Rigidbody& b) const {
        const Transform& t = b.transform();
        Quat r = t.rotation();
        // Bullet places a body by its centre of mass. An unrotated object at (10, 0, 0) with its
        // centre at (0, 1, 0) has its Bullet body at (10, 1, 0); writeBack takes the same offset
        // off again. The centre is already in world lengths, so no scale is applied here.
        return {t.position() + r * b.state_->centerOfMass, r};
    }

    Vec3 inertiaFor(const BodyState& st, float mass) const {
        btVector3 inertia(0, 0, 0);
        if (st.colliders.empty()) {
            // Without colliders there is no shape to take the inertia from. A solid ball has 2/5 m
            // r^2, so with radius 0.5 and mass 10 this gives 0.4 * 10 * 0.25 = 1.
            float i = 0.4f * mass * 0.25f;  // a ball of half a unit
            return Vec3(i);
        }
        st.compound->calculateLocalInertia(mass, inertia);
        return toVec(inertia);
    }

    void addBodyToWorld(Rigidbody& b) {
        BodyState& st = *b.state_;
        if (st.inWorld || !st.body) return;
        // Filled before the body enters the world, because the pair filter reads kind, body and
        // layer as soon as pairs are made. The fresh tag also starts stepsAsleep again from its
        // default.
        st.tag = ObjectTag{nullptr, &b, kindOf(&b), false, b.gameObject().layer()};
        st.body->setUserPointer(&st.tag);
        world.addRigidBody(st.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        st.inWorld = true;
        if (!b.isKinematic && b.useGravity) st.body->setGravity(toBt(owner.gravity_));
    }

    void removeBodyFromWorld(Rigidbody& b) {
        BodyState& st = *b.state_;
        if (!st.inWorld) return;
        world.removeRigidBody(st.body.get());
        st.inWorld = false;
        // The body's touching pairs are forgotten without an exit. Those still touching after the
        // next step count as entered again.
        dropPairsOfBody(b);
    }

    // Mass, kinematic state, gravity, damping, freezes and layer, when changed.
    void applySettings(Rigidbody& b) {
        BodyState& st = *b.state_;
        if (!st.body) return;
        btRigidBody& body = *st.body;
        // Also the way to force this branch: rebuildBody sets st.mass to -1 and
        // ignoreLayerCollision sets st.layer to -1, values that are not expected from the
        // component.
        bool massChanged = st.mass != b.mass || st.kinematic != b.isKinematic || st.layer != b.gameObject().layer();
        if (massChanged) {
            bool wasKinematic = st.kinematic;
            // The body has to be out of the world while its kind changes: Bullet sorts bodies by
            // kind when they are added, and the pair filter sees a new kind or layer only through
            // the new tag.
            removeBodyFromWorld(b);
            // Bullet takes a mass of 0 as immovable, so a dynamic body gets at least this much.
            float mass = std::max(b.mass, 1.0e-4f);
            if (b.isKinematic) {
                body.setMassProps(0, btVector3(0, 0, 0));
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body.setActivationState(DISABLE_DEACTIVATION);
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            } else {
                body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
                body.setMassProps(mass, toBt(inertiaFor(st, mass)));
                body.updateInertiaTensor();
                // A body that was kinematic starts from rest as a dynamic one. Its state has to be
                // forced, since Bullet's ordinary setActivationState and activate do not leave
                // DISABLE_DEACTIVATION.
                if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
                    body.forceActivationState(ACTIVE_TAG);
                    body.setLinearVelocity(btVector3(0, 0, 0));
                    body.setAngularVelocity(btVector3(0, 0, 0));
                }
                body.activate(true);
            }
            st.mass = b.mass;
            st.kinematic = b.isKinematic;
            st.layer = b.gameObject().layer();
            st.gravity = !b.useGravity;  // force the gravity branch below
            addBodyToWorld(b);
            // Triggers moving with this body take its new kind.
            for (Collider* c : colliders)
                if (c->state_->standalone && c->state_->tag.body == &b) {
                    // With this cleared, buildCollider builds the trigger even if its signature is
                    // unchanged. During rebuild() the stale flag starts a second pass over the
                    // colliders; after a call from elsewhere, the next step's first pass picks
                    // them up.
                    c->state_->built = false;
                    collidersStale = true;
                }
        }
        if (st.gravity != b.useGravity) {
            st.gravity = b.useGravity;
            if (b.useGravity) {
                body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                if (!b.isKinematic) body.setGravity(toBt(owner.gravity_));
            } else {
                // The flag keeps Bullet from putting the world's gravity back when the body is
                // added or the world's gravity is set.
                body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
                body.setGravity(btVector3(0, 0, 0));
            }
            // A body asleep would not react to the change until something else woke it.
            body.activate(true);
        }
        if (st.drag != b.drag || st.angularDrag != b.angularDrag || st.dampingStep != stepLength) {
            st.drag = b.drag;
            st.angularDrag = b.angularDrag;
            st.dampingStep = stepLength;
            body.setDamping(dampingFor(b.drag, stepLength), dampingFor(b.angularDrag, stepLength));
        }
        if (st.constraints != b.constraints) {
            st.constraints = b.constraints;
            // A factor of 0 cancels motion along or about that world axis, and 1 leaves it free.
            auto free = [&](int flag) { return (b.constraints & flag) ? 0.0f : 1.0f; };
            using namespace RigidbodyConstraints;
            body.setLinearFactor(btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
            body.setAngularFactor(btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
        }
    }

    // Child poses in the body's frame (origin at the object, not yet at the centre of mass).
    std::vector<btTransform> childPosesOf(const Rigidbody& b, const std::vector<Collider*>& members) const {
        // Only position and rotation are taken out, so the object's scale stays in the offsets.
        // For an object at (10, 0, 0) turned 90 degrees about Z, a collider at (10, 2, 0) ends up
        // at (2, 0, 0) in its frame.
        const Transform& t = b.transform();
        Quat inv = glm::inverse(t.rotation());
        Vec3 origin = t.position();
        std::vector<btTransform> poses;
        poses.reserve(members.size());
        for (Collider* c : members) {
            Pose p = colliderPose(*c);
            poses.push_back(toBt(glm::normalize(inv * p.rotation), inv * (p.position - origin)));
        }
        return poses;
    }

    // Members come in the order of the `colliders` list. rebuildBody uses this one order for the
    // compound's children, st.colliders and st.childPoses, which is what lets colliderAt turn
    // Bullet's child index into a collider.
    std::vector<Collider*> membersOf(const Rigidbody& b) const {
        std::vector<Collider*> out;
        for (Collider* c : colliders)
            if (c->state_->body == &b && c->state_->shape) out.push_back(c);
        return out;
    }

    // A new compound shape from the member colliders, centred on their centre of mass.
    void rebuildBody(Rigidbody& b) {
        BodyState& st = *b.state_;
        std::vector<Collider*> members = membersOf(b);
        std::vector<btTransform> poses = childPosesOf(b, members);

        // Centre of mass: the members' centres weighted by their rough volume.
        Vec3 com(0);
        float total = 0;
        for (size_t i = 0; i < members.size(); ++i) {
            btVector3 mn, mx;
            members[i]->state_->shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = mx - mn;
            // A flat shape has almost no volume; the floor keeps its weight, and with it the
            // total, above zero. With a volume of 8 at x = 0 and one of 1 at x = 3 the centre lies
            // at 3 / 9 = 0.33.
            float v = std::max(e.x() * e.y() * e.z(), 1.0e-6f);
            com += toVec(poses[i].getOrigin()) * v;
            total += v;
        }
        // Without members the centre stays at the object's origin.
        if (total > 0) com /= total;

        auto compound = std::make_unique<btCompoundShape>(true, int(members.size()));
        for (size_t i = 0; i < members.size(); ++i) {
            btTransform local = poses[i];
            // The compound stores its children relative to the centre of mass, while st.childPoses
            // keeps them relative to the object, the frame in which childPosesMoved compares.
            local.setOrigin(local.getOrigin() - toBt(com));
            compound->addChildShape(local, members[i]->state_->shape.get());
        }

        btVector3 linear(0, 0, 0), angular(0, 0, 0);
        if (st.body) {
            // A kinematic body's velocity may still be pending and has to be worked out before it
            // is read.
            settleKinematicVelocity(st);
            linear = st.body->getLinearVelocity();
            angular = st.body->getAngularVelocity();
            // Taken out while st.colliders still lists the old members, since the pairs to forget
            // are found through that list. applySettings below puts the body back in.
            removeBodyFromWorld(b);
        }
        st.colliders = members;
        st.childPoses = poses;
        st.ownMembers = std::all_of(members.begin(), members.end(),
                                    [&](const Collider* c) { return &c->transform() == &b.transform(); });
        st.memberScales.clear();
        st.memberOffsets.clear();
        if (st.ownMembers)
            for (const Collider* c : members) {
                st.memberScales.push_back(scaleOf(*c));
                st.memberOffsets.push_back(c->localOffset());
            }
        st.centerOfMass = com;
        if (!st.body) {
            // A mass above zero makes Bullet set up a movable body; applySettings below gives it
            // the real mass or makes it kinematic.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
            st.body = std::make_unique<btRigidBody>(info);
        } else {
            st.body->setCollisionShape(compound.get());
        }
        st.compound = std::move(compound);  // the old one goes only now that nothing points at it
        Pose p = bodyPose(b);
        st.body->setWorldTransform(toBt(p.rotation, p.position));
        // Keeps a shifted centre of mass from looking like movement, which saveKinematicState
        // would turn into a velocity.
        st.body->setInterpolationWorldTransform(st.body->getWorldTransform());
        st.pose = poseOf(b.transform());
        st.poseSeen = b.transform().version();
        st.mass = -1;  // mass, inertia and flags again
        applySettings(b);
        // Given back only after applySettings, which clears the velocities of a body that had been
        // kinematic.
        if (!b.isKinematic) {
            st.body->setLinearVelocity(linear);
            st.body->setAngularVelocity(angular);
        }
        st.dirty = false;
        // Joint frames are measured from the centre of mass, which may just have moved. buildJoint
        // sees the new number and makes the joint again.
        st.generation++;
        st.membersSeen = newestVersionOf(b);
    }

    // The newest transform version among the body and its member colliders:
    // while it stays the same, none of them moved.
    static uint64_t newestVersionOf(const Rigidbody& b) {
        uint64_t v = b.transform().version();
        for (const Collider* c : b.state_->colliders) v = std::max(v, c->transform().version());
        return v;
    }

    // childPosesMoved, skipped while nothing involved has moved since it last said no.
    bool childPosesMovedSinceSeen(const Rigidbody& b) const {
        BodyState& st = *b.state_;
        const uint64_t v = newestVersionOf(b);
        if (v == st.membersSeen) return false;
        // Members on the body's own object keep their place in its frame
        // however it moves; recomputing it far from the origin only measures
        // rounding, which would rebuild the body for nothing.
        if (!st.ownMembers || !ownMembersInPlace(b))
            if (childPosesMoved(b)) return true;
        st.membersSeen = v;
        return false;
    }

    // Compares with the values stored by rebuildBody. The test can be exact because neither value
    // is worked out from the world position. It may be called only when st.ownMembers is set:
    // otherwise the two lists are empty and the index runs past their end.
    static bool ownMembersInPlace(const Rigidbody& b) {
        const BodyState& st = *b.state_;
        for (size_t i = 0; i < st.colliders.size(); ++i) {
            const Collider& c = *st.colliders[i];
            if (scaleOf(c) != st.memberScales[i] || c.localOffset() != st.memberOffsets[i]) return false;
        }
        return true;
    }

    bool childPosesMoved(const Rigidbody& b) const {
        const BodyState& st = *b.state_;
        if (st.colliders.empty()) return false;
        const Transform& t = b.transform();
        Quat inv = glm::inverse(t.rotation());
        Vec3 origin = t.position();
        for (size_t i = 0; i < st.colliders.size(); ++i) {
            Pose p = colliderPose(*st.colliders[i]);
            const btTransform a = toBt(glm::normalize(inv * p.rotation), inv * (p.position - origin));
            const btTransform& o = st.childPoses[i];
            // A squared length, so this lets through shifts of up to 0.00001 units.
            if ((a.getOrigin() - o.getOrigin()).length2() > 1e-10f) return true;
            // q and -q are the same rotation, hence the inner abs. A turn by an angle t gives
            // cos(t / 2), so the limit lets about 0.003 radians pass, or 0.16 degrees.
            if (std::abs(std::abs(a.getRotation().dot(o.getRotation())) - 1) > 1e-6f) return true;
        }
        return false;
    }

    // ---- joints -----------------------------------------------------------------

    void removeJoint(CharacterJoint& j) {
        JointState& st = *j.state_;
        // The world holds a plain pointer to the constraint, so it has to let go before the
        // constraint is freed. The constraint in turn refers to the Bullet bodies and has to go
        // before them.
        if (st.constraint) world.removeConstraint(st.constraint.get());
        st.constraint.reset();
        st.a = st.b = nullptr;
    }

    void buildJoint(CharacterJoint& j, bool regroup) {
        JointState& st = *j.state_;
        // The joint's own body is looked up once and remembered until the structure changes.
        if (regroup || !st.ownKnown) {
            st.own = j.getComponent<Rigidbody>();
            st.ownKnown = true;
        }
        Rigidbody* a = st.own;
        Rigidbody* b = j.connectedBody.get();
        if (!registered(a, &owner) || !a->state_->body) {
            if (st.constraint) removeJoint(j);
            return;
        }
        // Without a usable second body the joint holds this body to a fixed point in the world.
        if (b && (!registered(b, &owner) || !b->state_->body)) b = nullptr;
        // Nothing to do while both bodies are the same and neither got a new centre of mass since
        // the joint was made.
        if (st.constraint && st.a == a && st.b == b && st.generationA == a->state_->generation &&
            (!b || st.generationB == b->state_->generation))
            return;
        removeJoint(j);

        // The joint frame on this body: origin at the anchor, X along the twist
        // axis turned to the middle of the twist range (Bullet's twist limit is symmetric).
        const Transform& t = j.transform();
        Vec3 twist = math::safeNormalize(t.transformDirection(j.axis));
        Vec3 swing = t.transformDirection(j.swingAxis);
        // Takes out the part of the swing axis that lies along the twist axis, so the two are at
        // right angles: twist (1, 0, 0) and swing (1, 1, 0) give (0, 1, 0).
        swing = math::safeNormalize(swing - twist * glm::dot(swing, twist));
        // If the swing axis was parallel to the twist axis nothing is left of it, and one at right
        // angles is made with Z. That fails as well when the twist axis is Z itself, and then Y
        // serves.
        if (glm::length(swing) < 0.5f) swing = math::safeNormalize(glm::cross(twist, Vec3(0, 0, 1)));
        if (glm::length(swing) < 0.5f) swing = math::safeNormalize(glm::cross(twist, Vec3(0, 1, 0)));
        Vec3 third = glm::cross(twist, swing);
        float mid = 0.5f * (j.lowTwistLimit + j.highTwistLimit) * math::kDeg2Rad;
        float halfTwist = std::max(0.5f * std::abs(j.highTwistLimit - j.lowTwistLimit) * math::kDeg2Rad, 0.0f);
        // The matrix is filled row by row, so the three axes stand in its columns.
        btMatrix3x3 basis(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z, swing.z, third.z);
        btTransform jointWorld(basis, toBt(t.transformPoint(j.anchor)));
        jointWorld.setBasis(jointWorld.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid)));

        btRigidBody& bodyA = *a->state_->body;
        btTransform frameA = bodyA.getWorldTransform().inverse() * jointWorld;
        if (b) {
            btRigidBody& bodyB = *b->state_->body;
            btTransform frameB = bodyB.getWorldTransform().inverse() * jointWorld;
            st.constraint = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
        } else {
            st.constraint = std::make_unique<btConeTwistConstraint>(bodyA, frameA);
        }
        st.constraint->setLimit(std::max(j.swing1Limit, 0.0f) * math::kDeg2Rad,
                                std::max(j.swing2Limit, 0.0f) * math::kDeg2Rad, halfTwist);
        // The second argument switches off collisions between the two linked bodies.
        world.addConstraint(st.constraint.get(), true);
        st.a = a;
        st.b = b;
        st.generationA = a->state_->generation;
        st.generationB = b ? b->state_->generation : -1;
    }

    // ---- keeping up with the scene -------------------------------------------------

    void rebuild() {
        // Compares everything with the scene at each fixed step and builds only what differs.
        // Joints come last because they need finished bodies and their generation numbers.
        collidersStale = false;
        for (Collider* c : colliders) buildCollider(*c, structureDirty);
        for (Rigidbody* b : bodies) {
            if (b->state_->dirty || !b->state_->body || childPosesMovedSinceSeen(*b)) rebuildBody(*b);
            else applySettings(*b);
        }
        // Colliders whose body's kind changed above are rebuilt as standalone objects.
        if (collidersStale)
            for (Collider* c : colliders) buildCollider(*c, false);
        collidersStale = false;
        for (CharacterJoint* j : joints) buildJoint(*j, structureDirty);
        structureDirty = false;
    }

    void syncPoses() {
        for (Collider* c : colliders) {
            ColliderState& st = *c->state_;
            if (!st.standalone) continue;
            const uint64_t version = c->transform().version();
            const Vec3 offset = c->localOffset();
            // Three checks from cheap to dear: the version and offset, then the pose itself, since
            // a version may change while the pose comes out the same.
            if (st.poseSeen == version && st.offsetSeen == offset) continue;
            st.poseSeen = version;
            st.offsetSeen = offset;
            Pose p = colliderPose(*c);
            if (p == st.pose) continue;
            st.pose = p;
            st.standalone->setWorldTransform(toBt(p.rotation, p.position));
            // Bullet would refresh the box only in its next step, but a query may ask before that.
            world.updateSingleAabb(st.standalone.get());
        }
        for (Rigidbody* b : bodies) {
            BodyState& st = *b->state_;
            if (!st.body || !st.inWorld) continue;
            const uint64_t version = b->transform().version();
            // writeBack stores the version its own write produced, so a pose that came from Bullet
            // is not pushed back as if someone had moved the object.
            if (st.poseSeen == version) continue;
            st.poseSeen = version;
            Pose now = poseOf(b->transform());
            if (now == st.pose) continue;
            st.pose = now;
            Pose p = bodyPose(*b);
            st.body->setWorldTransform(toBt(p.rotation, p.position));
            // A kinematic body keeps its old interpolation transform: saveKinematicState takes it
            // as the start of the movement, and that gives the body the velocity with which it
            // pushes others.
            if (!b->isKinematic) {
                // Moved by hand: a teleport, not a sweep.
                st.body->setInterpolationWorldTransform(st.body->getWorldTransform());
                st.body->activate(true);
            }
            world.updateSingleAabb(st.body.get());
        }
        poseVersion = Transform::poseVersion();
    }

    void prepare() {
        // Unlike fixedStep, a query goes through colliders, bodies and joints only when the
        // structure is marked as changed.
        if (structureDirty) rebuild();
        if (poseVersion != Transform::poseVersion()) syncPoses();
    }

    void writeBack() {
        for (Rigidbody* b : bodies) {
            BodyState& st = *b->state_;
            // Kinematic bodies are led by their transform, not the other way round, and a sleeping
            // body has not moved.
            if (!st.body || !st.inWorld || b->isKinematic || !st.body->isActive()) continue;
            const btTransform& w = st.body->getWorldTransform();
            Quat r = glm::normalize(toQuat(w.getRotation()));
            // The inverse of bodyPose: from the centre of mass back to the object's origin.
            Vec3 origin = toVec(w.getOrigin()) - r * st.centerOfMass;
            b->transform().setPositionAndRotation(origin, r);
            // Recorded so that the next syncPoses does not mistake this write for a teleport,
            // which would also wake the body.
            st.pose = poseOf(b->transform());
            st.poseSeen = b->transform().version();
        }
    }

    // ---- contacts -----------------------------------------------------------------

    Collider* colliderAt(const btCollisionObject* o, int childIndex) const {
        // Finds the collider behind a Bullet object. A standalone object names it in its tag; for
        // a body, childIndex is the place in the compound, which is also the place in
        // st.colliders. An index out of range, such as -1, is still clear when the body has a
        // single collider; with several it gives null and the caller drops the contact.
        const ObjectTag* tag = tagOf(o);
        if (!tag) return nullptr;
        if (tag->collider) return tag->collider;
        if (!tag->body) return nullptr;
        const auto& list = tag->body->state_->colliders;
        if (childIndex >= 0 && size_t(childIndex) < list.size()) return list[size_t(childIndex)];
        return list.size() == 1 ? list[0] : nullptr;
    }

    // The pointer is only compared, never read through, so it may belong to a collider that is
    // gone by the time a postponed call comes here.
    void dropPairsOf(const void* who) {
        if (reporting) {
            dropLater.push_back(who);
            return;
        }
        std::erase_if(pairs, [who](const ContactPair& p) { return p.rawA == who || p.rawB == who; });
    }
    void dropPairsOfBody(const Rigidbody& b) {
        for (Collider* c : b.state_->colliders) dropPairsOf(c);
    }

    // The velocity from before the step, because the solver has already changed the present one. A
    // ball landing at 5 units a second would otherwise be reported as almost still. Bodies that
    // are not dynamic count as standing.
    static Vec3 velocityOf(const Collider& c) {
        Rigidbody* b = stepBodyOf(c);
        return b && !b->isKinematic ? b->state_->velocityBeforeStep : Vec3(0);
    }

    void rememberVelocities() {
        for (Rigidbody* b : bodies)
            b->state_->velocityBeforeStep = b->state_->body ? toVec(b->state_->body->getLinearVelocity()) : Vec3(0);
    }

    // Tells Bullet, through each body's thresholds, whether the body rests
    // this step; Bullet keeps the time and puts whole islands to sleep.
    void judgeRest() {
        const float blend = std::clamp(stepLength / kSettleSeconds, 0.0f, 1.0f);
        for (Rigidbody* b : bodies) {
            BodyState& st = *b->state_;
            if (!st.body || !st.inWorld || b->isKinematic) {
                st.tag.stepsAsleep = 0;
                continue;
            }
            btRigidBody& body = *st.body;
            // Counted before the step, so the count is 1 on the first step a body begins asleep.
            // RestingDispatcher relies on this.
            st.tag.stepsAsleep = body.getActivationState() == ISLAND_SLEEPING ? st.tag.stepsAsleep + 1 : 0;
            if (body.getActivationState() == ISLAND_SLEEPING || body.getActivationState() == DISABLE_DEACTIVATION) {
                st.settleLinear = st.settleAngular = Vec3(0);
                continue;
            }
            const Vec3 v = toVec(body.getLinearVelocity()), w = toVec(body.getAngularVelocity());
            st.settleLinear += (v - st.settleLinear) * blend;
            st.settleAngular += (w - st.settleAngular) * blend;
            bool rests = glm::dot(v, v) < kRestLinear * kRestLinear && glm::dot(w, w) < kRestAngular * kRestAngular;
            if (!rests) rests = settleEnergy(body, st) < kSleepEnergy;
            // Bullet compares speeds with these thresholds. A huge limit lets its sleep timer run
            // on, and 0 sets the timer back, so the decision is made here and not by Bullet's own
            // limits.
            const btScalar limit = rests ? btScalar(1e9) : btScalar(0);
            body.setSleepingThresholds(limit, limit);
        }
    }

    // Kinetic energy per unit mass of the smoothed motion.
    static float settleEnergy(const btRigidBody& body, const BodyState& st) {
        // The inertia is given along the body's own axes, so the spin is turned into them; for a
        // rotation the transpose is the inverse.
        const btVector3 local = body.getWorldTransform().getBasis().transpose() * toBt(st.settleAngular);
        const btVector3& inv = body.getInvInertiaDiagLocal();
        float rotational = 0;
        // An inverse inertia of 0 means the body cannot turn about that axis, so the axis is left
        // out instead of dividing by zero.
        for (int i = 0; i < 3; ++i)
            if (inv[i] > 0) rotational += local[i] * local[i] / inv[i];
        const float mass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : 0.0f;
        const float perMass = mass > 0 ? rotational / mass : 0.0f;
        return 0.5f * (glm::dot(st.settleLinear, st.settleLinear) + perMass);
    }

    using PairKey = std::pair<const Collider*, const Collider*>;
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const {
            return mix(std::hash<const void*>{}(k.first), std::hash<const void*>{}(k.second));
        }
    };

    // Pair -> position in a list, without a node per entry: reused every step.
    struct PairTable {
        // Open addressing: a colliding entry goes to the next free slot, and a slot whose key
        // starts with null is free. Entries are not removed singly; reset() empties the whole
        // table.
        std::vector<std::pair<PairKey, size_t>> slots;
        size_t mask = 0;
        // `entries` has to be at least the number of pairs entered afterwards. The table is at
        // least twice that, so there is a free slot to end each search. For 20 entries the size
        // doubles from 16 to 32 to 64, and being a power of two lets a mask wrap the index.
        void reset(size_t entries) {
            size_t size = 16;
            while (size < entries * 2) size <<= 1;
            slots.assign(size, {PairKey{nullptr, nullptr}, 0});
            mask = size - 1;
        }
        size_t home(const PairKey& k) const { return PairKeyHash{}(k) & mask; }
        // The value kept for `k`, entering `value` when it is new.
        std::pair<size_t, bool> tryEmplace(const PairKey& k, size_t value) {
            for (size_t i = home(k);; i = (i + 1) & mask) {
                if (!slots[i].first.first) {
                    slots[i] = {k, value};
                    return {value, true};
                }
                if (slots[i].first == k) return {slots[i].second, false};
            }
        }
        bool contains(const PairKey& k) const {
            for (size_t i = home(k);; i = (i + 1) & mask) {
                if (!slots[i].first.first) return false;
                if (slots[i].first == k) return true;
            }
        }
    };
    PairTable foundIndex, nowIndex;

    // Fills `out` with the touching pairs, in the order Bullet's manifolds
    // list them; elements are reused so their point lists keep their room.
    void touchingPairs(std::vector<ContactPair>& out) {
        size_t used = 0, points = 0;
        const int n = dispatcher.getNumManifolds();
        // The number of contact points is an upper bound for the number of pairs, which is what
        // the table needs to know beforehand.
        for (int m = 0; m < n; ++m) points += size_t(dispatcher.getManifoldByIndexInternal(m)->getNumContacts());
        foundIndex.reset(points);
        for (int m = 0; m < n; ++m) {
            const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < man->getNumContacts(); ++p) {
                const btManifoldPoint& pt = man->getContactPoint(p);
                if (pt.getDistance() > kTouchDistance) continue;
                Collider* a = colliderAt(man->getBody0(), pt.m_index0);
                Collider* b = colliderAt(man->getBody1(), pt.m_index1);
                if (!a || !b || a == b) continue;
                bool flip = a->instanceId() > b->instanceId();
                if (flip) std::swap(a, b);
                // One pair may have several points, and two compounds may have several pairs
                // within one manifold, so points are gathered by pair, not by manifold.
                auto [slot, added] = foundIndex.tryEmplace(PairKey{a, b}, used);
                if (added) {
                    if (used == out.size()) {
                        out.emplace_back();
                        if (!spareContactRoom.empty()) {
                            out.back().points = std::move(spareContactRoom.back());
                            spareContactRoom.pop_back();
                        }
                    }
                    ContactPair& pair = out[used++];
                    // A reused element often holds the same pair: keep its references.
                    if (pair.a.get() != a) pair.a = a;
                    if (pair.b.get() != b) pair.b = b;
                    pair.rawA = a;
                    pair.rawB = b;
                    pair.trigger = a->isTrigger || b->isTrigger;
                    pair.points.clear();
                    pair.relativeVelocity = Vec3(0);
                }
                // Taken only here, because emplace_back above may have moved the elements.
                ContactPair& into = out[slot];
                // Bullet's normal points from body 1 to body 0.
                Vec3 towardsA = toVec(pt.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
                ContactPoint cp;
                // The point on a's own surface: when the pair was swapped, a is Bullet's body 1
                // and its point is the one called B.
                cp.point = toVec(flip ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
                cp.normal = towardsA;
                cp.separation = pt.getDistance();
                cp.thisCollider = a;
                cp.otherCollider = b;
                into.points.push_back(cp);
            }
        }
        // The pairs cut off keep their points' room for the pairs of later steps.
        for (size_t i = used; i < out.size(); ++i) {
            out[i].points.clear();
            spareContactRoom.push_back(std::move(out[i].points));
        }
        out.resize(used);
    }

    static bool awakeBody(const Collider& c) {
        Rigidbody* b = c.attachedRigidbody();
        return b && !b->isKinematic && !b->isSleeping();
    }

    static bool hasDynamicBody(const Collider& c) {
        Rigidbody* b = c.attachedRigidbody();
        return b && !b->isKinematic;
    }

    void processContacts() {
        // `pairs` becomes this step's list; last step's stays in `earlier` for the exits.
        std::swap(pairs, earlier);
        touchingPairs(pairs);
        PairTable& before = foundIndex;  // the index of this step is not needed again
        // touchingPairs has used this table for the present step, so it can be filled with the
        // last step's pairs only after that call.
        before.reset(earlier.size());
        for (size_t i = 0; i < earlier.size(); ++i) before.tryEmplace({earlier[i].rawA, earlier[i].rawB}, i);
        entered.clear();
        stayed.clear();
        left.clear();
        for (size_t i = 0; i < pairs.size(); ++i) {
            ContactPair& p = pairs[i];
            (before.contains({p.rawA, p.rawB}) ? stayed : entered).push_back(i);
            // The velocity of b as seen from a: for a floor a and a ball b falling at 5 it is (0,
            // -5, 0).
            p.relativeVelocity = velocityOf(*p.b) - velocityOf(*p.a);
        }
        nowIndex.reset(pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i) nowIndex.tryEmplace({pairs[i].rawA, pairs[i].rawB}, i);
        // Solid pairs get no exit report, so only trigger pairs are looked for.
        for (size_t i = 0; i < earlier.size(); ++i)
            if (earlier[i].trigger && !nowIndex.contains({earlier[i].rawA, earlier[i].rawB})) left.push_back(i);

        // Tells both sides. The send functions ask again whether both colliders exist, since a
        // listener on the first side may have destroyed one before the second side's turn.
        auto report = [](const ContactPair& p, Contact kind) {
            if (p.trigger) {
                sendTrigger(p.a, p.b, kind);
                sendTrigger(p.b, p.a, kind);
            } else if (kind != Contact::Exit && p.a && p.b && (hasDynamicBody(*p.a) || hasDynamicBody(*p.b))) {
                sendCollision(p, true, kind);
                sendCollision(p, false, kind);
            }
        };
        // What the listeners do to the lists (a collider leaving, the world
        // reset) waits until everything is reported: the lists stay as they are.
        reporting = true;
        for (size_t i : entered) report(pairs[i], Contact::Enter);
        // Bodies asleep on each other stay silent until something wakes one.
        for (size_t i : stayed) {
            const ContactPair& p = pairs[i];
            if (p.trigger || (p.a && p.b && (awakeBody(*p.a) || awakeBody(*p.b)))) report(p, Contact::Stay);
        }
        for (size_t i : left) report(earlier[i], Contact::Exit);
        reporting = false;
        if (clearLater) {
            pairs.clear();
            clearLater = false;
        }
        // Has to run after `reporting` is cleared: with it set, dropPairsOf would append to
        // dropLater while this loop walks it.
        for (const void* who : dropLater) dropPairsOf(who);
        dropLater.clear();
    }

    // The collider's object hears it, and the body's object when that is another one.
    struct Listeners {
        GameObject* objects[2] = {nullptr, nullptr};
        GameObject** begin() { return objects; }
        GameObject** end() { return objects + (objects[1] ? 2 : 1); }
    };
    static Listeners listenersOf(const Collider& c) {
        Listeners out;
        out.objects[0] = &c.gameObject();
        // A collider on a hand below a body on the character tells both objects; one on the
        // character itself tells it once.
        if (Rigidbody* b = c.attachedRigidbody())
            if (&b->gameObject() != &c.gameObject()) out.objects[1] = &b->gameObject();
        return out;
    }

    enum class Contact { Enter, Stay, Exit };

    static void sendTrigger(const Ref<Collider>& self, const Ref<Collider>& other, Contact kind) {
        Collider* s = self.get();
        if (!s || !other) return;
        for (GameObject* go : listenersOf(*s))
            deliver(go, [&](Component& comp) {
                // Looked up again for each component, because the one called before may have
                // destroyed the other collider.
                Collider* o = other.get();
                if (!o) return;
                if (kind == Contact::Enter) comp.onTriggerEnter(*o);
                else if (kind == Contact::Stay) comp.onTriggerStay(*o);
                else comp.onTriggerExit(*o);
            });
    }

    static void sendCollision(const ContactPair& p, bool forA, Contact kind) {
        Collider* self = (forA ? p.a : p.b).get();
        Collider* other = (forA ? p.b : p.a).get();
        if (!self || !other) return;
        // One record for every report (they never nest): its contact list keeps its room.
        static Collision info;
        info.contacts.clear();
        info.collider = other;
        info.rigidbody = other->attachedRigidbody();
        info.gameObject = &other->gameObject();
        info.transform = &other->transform();
        // The stored velocity is b's minus a's. Turning the sign for b makes it the other
        // collider's velocity minus the listener's own on both sides.
        info.relativeVelocity = forA ? p.relativeVelocity : -p.relativeVelocity;
        for (const ContactPoint& cp : p.points) {
            ContactPoint mine = cp;
            // The stored normal points towards a. For b it is turned round, so each listener gets
            // a normal pointing towards its own collider.
            if (!forA) {
                mine.normal = -cp.normal;
                std::swap(mine.thisCollider, mine.otherCollider);
            }
            info.contacts.push_back(mine);
        }
        for (GameObject* go : listenersOf(*self))
            deliver(go, [&](Component& comp) {
                if (!info.collider) return;
                if (kind == Contact::Enter) comp.onCollisionEnter(info);
                else comp.onCollisionStay(info);
            });
    }
};

namespace {
// The world made last. Its destructor sets this to null and does not go back to an earlier world;
// destroying an older one leaves it alone.
PhysicsWorld* gCurrent = nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    // All bits set: at first each layer meets each other layer and itself.
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~0u);
    impl_->filter.owner = this;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(toBt(gravity_));
    gCurrent = this;
}

// Joints leave first because their constraints refer to the bodies. Clearing `world` marks each
// component as unregistered, so another world can take it.
PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the simulation (at shutdown): cut them loose.
    for (CharacterJoint* j : impl_->joints) {
        impl_->removeJoint(*j);
        j->state_->world = nullptr;
    }
    for (Rigidbody* b : impl_->bodies) {
        if (b->state_->inWorld) impl_->world.removeRigidBody(b->state_->body.get());
        b->state_->inWorld = false;
        b->state_->world = nullptr;
    }
    for (Collider* c : impl_->colliders) {
        if (c->state_->standalone) impl_->world.removeCollisionObject(c->state_->standalone.get());
        c->state_->standalone.reset();
        c->state_->body = nullptr;
        c->state_->world = nullptr;
    }
    if (gCurrent == this) gCurrent = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return gCurrent; }

// Forgets the touching pairs without exit reports, so pairs that still touch after the next step
// are reported as entered again.
void PhysicsWorld::reset() {
    if (impl_->reporting) impl_->clearLater = true;
    else impl_->pairs.clear();
}

// Counts bodies in the world and standalone colliders; solid colliders that joined a body are part
// of its compound and do not count by themselves.
size_t PhysicsWorld::bulletObjectCount() const { return size_t(impl_->world.getNumCollisionObjects()); }

void PhysicsWorld::fixedStep(float dt) {
    // Stored before rebuild(), whose damping depends on it. Velocities are remembered before the
    // simulation because it changes them, and poses are written back before the contacts are
    // reported, so listeners see the objects where the step left them.
    impl_->stepLength = dt;
    impl_->rebuild();
    impl_->syncPoses();
    impl_->rememberVelocities();
    impl_->judgeRest();
    impl_->swept.before(impl_->world);
    // With 0 substeps Bullet makes a single step of exactly dt and neither saves up time nor
    // interpolates.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->swept.after(impl_->world);
    impl_->writeBack();
    impl_->processContacts();
}

void PhysicsWorld::prepare() { impl_->prepare(); }
void PhysicsWorld::applySettings(Rigidbody& b) { impl_->applySettings(b); }
void PhysicsWorld::structureChanged() { impl_->structureDirty = true; }

// ---- settings -----------------------------------------------------------------

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
    // Set on each body as well, and the body is woken: one resting against the old gravity would
    // otherwise stay asleep under the new one.
    for (Rigidbody* b : impl_->bodies) {
        BodyState& st = *b->state_;
        if (!st.body || !st.inWorld || b->isKinematic) continue;
        if (b->useGravity) st.body->setGravity(toBt(g));
        st.body->activate(true);
    }
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::log("Physics: ignoreLayerCollision with a layer outside 0-31 (" + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    // Written in both rows, so layersCollide needs to read only one. Ignoring layers 3 and 5
    // clears bit 5 in row 3 and bit 3 in row 5.
    auto set = [&](int x, int y) {
        if (ignore) layerMatrix_[x] &= ~(1u << y);
        else layerMatrix_[x] |= (1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs found under the old matrix must be filtered again: re-add everything.
    for (Collider* c : impl_->colliders) c->state_->built = false;
    // No valid layer is -1, so applySettings finds a difference and adds the body again with the
    // next rebuild, at the next step or query.
    for (Rigidbody* body : impl_->bodies) body->state_->layer = -1;
    impl_->structureDirty = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // Layers outside the matrix collide with everything, whereas `passes` keeps them out of query
    // results.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMatrix_[a] >> b) & 1u;
}

// ---- membership -----------------------------------------------------------------

void PhysicsWorld::add(Collider& c) {
    // A collider already in a world is left as it is. A new one reaches Bullet only with the next
    // rebuild, at the coming step or query.
    if (c.state_->world) return;
    c.state_->world = this;
    c.state_->built = false;
    c.state_->order = ++impl_->registrations;
    impl_->colliders.push_back(&c);
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
    ColliderState& st = *c.state_;
    if (st.world != this) return;
    std::erase(impl_->colliders, &c);
    impl_->detach(c);
    // Freed only after detach, when neither a collision object nor a body's compound points at the
    // shape. Its touching pairs are then forgotten, so no exit is reported for them.
    st.shape.reset();
    st.world = nullptr;
    impl_->dropPairsOf(&c);
    impl_->structureDirty = true;
}

void PhysicsWorld::add(Rigidbody& b) {
    if (b.state_->world) return;
    b.state_->world = this;
    b.state_->dirty = true;
    impl_->bodies.push_back(&b);
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
    BodyState& st = *b.state_;
    if (st.world != this) return;
    // Joints go first, since their constraints refer to the Bullet body that is freed below.
    for (CharacterJoint* j : impl_->joints)
        if (j->state_->a == &b || j->state_->b == &b) impl_->removeJoint(*j);
    // Has to come before st.colliders is cleared, because the pairs to forget are found through
    // that list.
    impl_->removeBodyFromWorld(b);
    // Its colliders become static or join a body further up at the next rebuild.
    for (Collider* c : impl_->colliders) {
        ColliderState& cs = *c->state_;
        if (cs.body == &b) {
            // Only the link is cut here; detach would build a new compound for a body that is just
            // leaving.
            cs.body = nullptr;
            cs.built = false;
        } else if (cs.standalone && cs.tag.body == &b) {
            // This object's tag points at the leaving body, so it is taken out of Bullet at once
            // instead of waiting for the rebuild.
            impl_->detach(*c);
        }
    }
    std::erase(impl_->bodies, &b);
    // The Bullet body points at the compound, so it is freed first.
    st.body.reset();
    st.compound.reset();
    st.colliders.clear();
    st.world = nullptr;
    impl_->structureDirty = true;
}

void PhysicsWorld::add(CharacterJoint& j) {
    if (j.state_->world) return;
    j.state_->world = this;
    impl_->joints.push_back(&j);
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(CharacterJoint& j) {
    if (j.state_->world != this) return;
    // No rebuild is asked for, since neither bodies nor colliders depend on a joint.
    impl_->removeJoint(j);
    std::erase(impl_->joints, &j);
    j.state_->world = nullptr;
}

// ---- queries -----------------------------------------------------------------

namespace {

bool wantsTriggers(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

bool passes(const Collider& c, int layerMask, bool triggers) {
    if (c.isTrigger && !triggers) return false;
    int layer = c.gameObject().layer();
    // The mask is shifted as an unsigned number because masks such as ~0 are negative. With
    // DefaultRaycastLayers, layer 2 gives 0 and is refused, while layer 3 passes.
    return layer >= 0 && layer < 32 && (uint32_t(layerMask) >> layer) & 1u;
}

// Keeps the nearest hit of each collider along the ray.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    int layerMask = 0;
    bool triggers = true;
    bool closestOnly = false;
    btVector3 from, to;
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Found> found;

    // Lets through whatever has a tag and leaves layers and triggers to addSingleResult: the
    // colliders of one compound may have layers of their own, which are known only once the child
    // is.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return tagOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
};

}  // namespace

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    // For a compound Bullet puts the child's index into this field. Without shape info, -1 lets
    // colliderAt fall back on a body's only collider.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = impl->colliderAt(r.m_collisionObject, child);
    // Returning the fraction unchanged makes Bullet go on as if this collider were not there, so
    // it does not hide what lies behind it.
    if (!c || !passes(*c, layerMask, triggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    auto it = std::find_if(found.begin(), found.end(), [c](const Found& f) { return f.collider == c; });
    if (it == found.end()) found.push_back({c, r.m_hitFraction, n});
    else if (r.m_hitFraction < it->fraction) *it = {c, r.m_hitFraction, n};
    m_collisionObject = r.m_collisionObject;
    // Shortening the ray lets Bullet skip what lies further away. For raycastAll it stays at full
    // length, so colliders behind the first are found as well.
    if (closestOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return m_closestHitFraction;
}

std::vector<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              int layerMask, QueryTriggerInteraction triggers, bool closestOnly) {
    std::vector<RaycastHit> hits;
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too, along with a zero direction and a
    // distance of zero or less.
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0)) return hits;
    impl_->prepare();
    Vec3 dir = direction / len;
    float reach = std::min(maxDistance, kFarAway);
    RayCollector cb;
    cb.impl = impl_.get();
    cb.layerMask = layerMask;
    cb.triggers = wantsTriggers(triggers, queriesHitTriggers_);
    cb.closestOnly = closestOnly;
    cb.from = toBt(origin);
    cb.to = toBt(origin + dir * reach);
    impl_->world.rayTest(cb.from, cb.to, cb);
    std::stable_sort(cb.found.begin(), cb.found.end(),
                     [](const RayCollector::Found& a, const RayCollector::Found& b) { return a.fraction < b.fraction; });
    // Several may have been found even so, since a further collider can be met before a nearer one
    // shortens the ray.
    if (closestOnly && cb.found.size() > 1) cb.found.resize(1);
    for (const auto& f : cb.found) {
        RaycastHit h;
        // A fraction is a share of the cut ray, not of maxDistance: 0.25 of a reach of 40 is a
        // distance of 10.
        h.distance = f.fraction * reach;
        h.point = origin + dir * h.distance;
        h.normal = math::safeNormalize(toVec(f.normal));
        h.collider = f.collider;
        Rigidbody* body = f.collider->attachedRigidbody();
        h.rigidbody = body;
        // For a collider on a body this is the body's transform, which may be a parent of the
        // object that was hit.
        h.transform = body ? &body->transform() : &f.collider->transform();
        hits.push_back(std::move(h));
    }
    return hits;
}

namespace {

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    const btCollisionObject* probe = nullptr;
    int layerMask = 0;
    bool triggers = true;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return tagOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override;
};

}  // namespace

btScalar OverlapCollector::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                           const btCollisionObjectWrapper* w1, int, int index1) {
    if (cp.getDistance() > kTouchDistance) return 0;
    // Bullet may pass the two objects in either order, so the side that is not the probe has to be
    // picked out.
    bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* w = firstIsProbe ? w1 : w0;
    int index = firstIsProbe ? index1 : index0;
    const ObjectTag* tag = tagOf(w->getCollisionObject());
    Collider* c = nullptr;
    // Three ways to the collider: the tag of a standalone object, the pointer buildCollider left
    // on a child shape, and last the child index within the body.
    if (tag && tag->collider) c = tag->collider;
    else if (w->getCollisionShape() && w->getCollisionShape()->getUserPointer())
        c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer());
    else c = impl->colliderAt(w->getCollisionObject(), index);
    if (!c || !passes(*c, layerMask, triggers)) return 0;
    // A collider may touch the sphere at several points but is listed once.
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    // Refuses NaN along with negative and infinite radii. A radius of 0 is allowed and becomes a
    // tiny sphere below, which tests a point.
    if (!(radius >= 0) || !std::isfinite(radius)) return {};
    impl_->prepare();
    btSphereShape sphere(std::max(radius, 1.0e-4f));
    // The probe is not added to the world and has no tag; it lives only for this test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector cb;
    cb.impl = impl_.get();
    cb.probe = &probe;
    cb.layerMask = layerMask;
    cb.triggers = wantsTriggers(triggers, queriesHitTriggers_);
    impl_->world.contactTest(&probe, cb);
    // The broadphase's order depends on its tree; registration order is stable.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->state_->order < b->state_->order; });
    // The list is a member of a local object, which a plain return would copy.
    return std::move(cb.found);
}

}  // namespace eng
