#pragma once
// A sphere; a non-uniform scale takes the largest axis, as artists expect.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    Vec3 center{0};
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
    Vec3 localOffset() const override { return center; }
    size_t shapeSignature() const override;
    Vec3 closestPoint(const Vec3& point) const override;
};

}  // namespace eng
