/*
 * Sizes a Bullet sphere by the largest scale axis and answers closest-point queries with that same
 * rule, so both agree on a stretched object.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/ShapeHash.h"

namespace eng {

ENG_COMPONENT(SphereCollider) {
    t.base<Collider>();
    t.field("center", &SphereCollider::center);
    t.field("radius", &SphereCollider::radius);
}

namespace {
float largest(const Vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const Vec3& scale) const {
    // The floor keeps a zero radius or scale from giving a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * largest(scale), 1.0e-3f));
}

size_t SphereCollider::shapeSignature() const { return shapeHash({center.x, center.y, center.z, radius}); }

Vec3 SphereCollider::closestPoint(const Vec3& point) const {
    Vec3 c = worldCenter();
    float r = std::abs(radius) * largest(transform().lossyScale());
    Vec3 d = point - c;
    float len = glm::length(d);
    // A point inside is its own closest point. Past this line len is above zero, so the division
    // holds: with r 1 and a point 4 away, d is scaled by 0.25.
    if (len <= r) return point;
    return c + d * (r / len);
}

}  // namespace eng
