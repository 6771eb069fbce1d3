#pragma once
// One hit of a ray. `transform` is the hit body's transform when the
// collider belongs to a body, else the collider's own.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    // The collider's object, or nullptr once it is gone.
    GameObject* gameObject() const;
};

}  // namespace eng
