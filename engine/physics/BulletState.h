#pragma once
// The Bullet objects behind each physics component. Only this module's
// sources include it; the public headers keep Bullet out of the game.
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class PhysicsWorld;

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Quat& q, const Vec3& p) { return btTransform(toBt(q), toBt(p)); }

enum class ObjectKind { Static, Kinematic, Dynamic };

// The user pointer of every Bullet collision object: who it stands for.
struct ObjectTag {
    Collider* collider = nullptr;  // standalone objects
    Rigidbody* body = nullptr;     // the body it is or moves with
    ObjectKind kind = ObjectKind::Static;
    bool trigger = false;
    int layer = 0;
    int stepsAsleep = 0;  // of a body: consecutive steps it began asleep
    // Of a static or kinematic object: its broadphase box was worked out at
    // its present pose (every pose we give it is followed by that).
    bool aabbFresh = false;
};

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
};

struct ColliderState {
    PhysicsWorld* world = nullptr;  // set while registered
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standalone;  // when not part of a body's shape
    ObjectTag tag;
    Rigidbody* body = nullptr;  // the body whose shape holds this one
    // The registered body above it as last looked up, and the parents it was
    // looked up through: the look-up is redone only when either may differ.
    Rigidbody* attached = nullptr;
    std::vector<const void*> parents;
    size_t signature = 0;
    bool built = false;
    Pose pose;  // last pose given to the standalone object
    // What the per-step checks last saw, to skip objects that did not move:
    // the hierarchy and transform versions, the scale and offset read then.
    uint64_t hierarchySeen = ~uint64_t(0);
    uint64_t scaleSeen = ~uint64_t(0);
    Vec3 scale{1};
    uint64_t scaleStamp = ~uint64_t(0), scaleHierarchy = ~uint64_t(0);  // scale and hierarchy versions then
    uint64_t poseSeen = ~uint64_t(0);
    Vec3 offsetSeen{0};
    uint64_t order = 0;  // grows with each registration: the world's list is in this order
};

struct BodyState {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    ObjectTag tag;
    std::vector<Collider*> colliders;  // in the compound's child order
    std::vector<btTransform> childPoses;
    // Every member sits on the body's own object: their poses in its frame
    // change only with their scales and offsets, kept here as last built.
    bool ownMembers = false;
    std::vector<Vec3> memberScales, memberOffsets;
    Vec3 centerOfMass{0};  // from the object's origin, in its rotated frame
    bool inWorld = false;
    bool dirty = true;
    int generation = 0;
    Pose pose;  // last pose exchanged with the transform
    uint64_t poseSeen = ~uint64_t(0);     // the transform's version when `pose` was read
    uint64_t membersSeen = ~uint64_t(0);  // newest version of it and its colliders when found in place
    // A kinematic body's velocity is worked out from its last two poses only
    // when something reads it: these hold the poses and the step between.
    bool velocityPending = false;
    btTransform velocityFrom, velocityTo;
    btScalar velocityStep = 0;
    Vec3 velocityBeforeStep{0};  // what contacts report: the speed of the meeting, not after it
    // Velocities smoothed over the last half second: a limb that only
    // trembles in place averages to rest and may fall asleep.
    Vec3 settleLinear{0}, settleAngular{0};
    // Settings as last applied.
    float mass = -1, drag = -1, angularDrag = -1;
    bool kinematic = false, gravity = true;
    int constraints = -1, layer = -1;
    float dampingStep = -1;
};

// Gives a kinematic body the velocity Bullet's own bookkeeping would have
// given it at its last step, if that was left for later.
inline void settleKinematicVelocity(BodyState& st) {
    if (!st.velocityPending) return;
    st.velocityPending = false;
    btRigidBody* body = st.body.get();
    if (!body || !body->isKinematicObject()) return;
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(st.velocityFrom, st.velocityTo, st.velocityStep, linear, angular);
    body->setLinearVelocity(linear);
    body->setAngularVelocity(angular);
    body->setInterpolationLinearVelocity(linear);
    body->setInterpolationAngularVelocity(angular);
}

struct JointState {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    int generationA = -1, generationB = -1;
    // The body on the joint's own object as last looked up: bodies come and
    // go only through the world, which then regroups everything.
    Rigidbody* own = nullptr;
    bool ownKnown = false;
};

}  // namespace eng
