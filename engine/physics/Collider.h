#pragma once
// Base of the collision shapes. A collider joins the rigid body found on its
// object or above it (one body may carry several colliders on child objects);
// without one it is static geometry that follows its transform. Triggers
// report overlaps and never push anything. Fields are read again before each
// physics step and before queries, so content and code may simply set them.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;

namespace eng {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;

    // The body this collider moves with, or nullptr for static geometry.
    Rigidbody* attachedRigidbody() const;
    // The point of this collider nearest to `point` (the point itself when inside).
    virtual Vec3 closestPoint(const Vec3& point) const = 0;
    // Centre of the shape in world space.
    Vec3 worldCenter() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onTransformParentChanged() override;

    // The shape in world units: `scale` is the object's lossy scale. Its
    // origin is the collider's centre; localOffset() places it on the object.
    virtual std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const = 0;
    virtual Vec3 localOffset() const { return Vec3(0); }
    // Triangle meshes cannot move with a dynamic body; they stay standalone.
    virtual bool canJoinBody() const { return true; }
    // A number that changes whenever the shape's own fields change.
    virtual size_t shapeSignature() const = 0;

private:
    friend class PhysicsWorld;
    std::unique_ptr<ColliderState> state_;
};

}  // namespace eng
