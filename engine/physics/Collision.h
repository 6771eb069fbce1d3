#pragma once
// What onCollisionEnter and onCollisionStay hear: the other collider, its
// body and object, the contact points and the speed at which the two met.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};  // pointing from the other collider towards this one
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;    // the other one
    Ref<Rigidbody> rigidbody;  // the other one's body, if any
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0};  // other's velocity minus this one's, at first contact
};

}  // namespace eng
