/*
 * Describes a capsule by radius, full height and axis, builds the matching Bullet shape and finds
 * the nearest point on it. Both jobs take their measurements from dimensionsOf(), so the queries
 * and the simulated shape agree on size and axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/ShapeHash.h"

namespace eng {

ENG_COMPONENT(CapsuleCollider) {
    t.base<Collider>();
    t.field("center", &CapsuleCollider::center);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}

namespace {

struct Dimensions {
    int axis;
    float radius;
    float halfSegment;  // half the length of the straight part
};

Dimensions dimensionsOf(const CapsuleCollider& c, const Vec3& scale) {
    int axis = (c.direction >= 0 && c.direction <= 2) ? c.direction : 1;
    Vec3 s = glm::abs(scale);
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(std::abs(c.radius) * across, 1.0e-3f);
    float h = std::abs(c.height) * s[axis];
    // A height below two radii leaves no straight part: the capsule becomes a sphere.
    return {axis, r, std::max(h * 0.5f - r, 0.0f)};
}

}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const Vec3& scale) const {
    // The warning sits here and not in dimensionsOf(), which closestPoint also calls and would
    // repeat it on every query.
    if (direction < 0 || direction > 2)
        Debug::log("CapsuleCollider on '" + gameObject().name() + "': direction " + std::to_string(direction) +
                   " is not 0, 1 or 2; using 1 (Y)");
    Dimensions d = dimensionsOf(*this, scale);
    switch (d.axis) {
        // Bullet wants the distance between the cap centres, not the full length.
        case 0: return std::make_unique<btCapsuleShapeX>(d.radius, 2 * d.halfSegment);
        case 2: return std::make_unique<btCapsuleShapeZ>(d.radius, 2 * d.halfSegment);
        default: return std::make_unique<btCapsuleShape>(d.radius, 2 * d.halfSegment);
    }
}

size_t CapsuleCollider::shapeSignature() const {
    return shapeHash({center.x, center.y, center.z, radius, height, float(direction)});
}

Vec3 CapsuleCollider::closestPoint(const Vec3& point) const {
    Dimensions d = dimensionsOf(*this, transform().lossyScale());
    Vec3 axis(0);
    axis[d.axis] = 1;
    // Only the rotation is applied, as the scale is already in the dimensions.
    Vec3 dir = math::safeNormalize(transform().rotation() * axis);
    Vec3 c = worldCenter();
    float along = std::clamp(glm::dot(point - c, dir), -d.halfSegment, d.halfSegment);
    Vec3 onSegment = c + dir * along;
    Vec3 off = point - onSegment;
    float len = glm::length(off);
    // This also catches a point right on the segment, where len is 0 and the division below would
    // fail.
    if (len <= d.radius) return point;
    return onSegment + off * (d.radius / len);
}

}  // namespace eng
