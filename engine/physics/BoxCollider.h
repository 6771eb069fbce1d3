#pragma once
// An axis-aligned box in the object's space.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    Vec3 center{0};
    Vec3 size{1};

    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
    Vec3 localOffset() const override { return center; }
    size_t shapeSignature() const override;
    Vec3 closestPoint(const Vec3& point) const override;
};

}  // namespace eng
