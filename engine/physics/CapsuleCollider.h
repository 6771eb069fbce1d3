#pragma once
// A capsule along one of the object's axes (0 = X, 1 = Y, 2 = Z); `height`
// is the full length including both caps.
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
    Vec3 localOffset() const override { return center; }
    size_t shapeSignature() const override;
    Vec3 closestPoint(const Vec3& point) const override;
};

}  // namespace eng
