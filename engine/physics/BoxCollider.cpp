/*
 * Gives Bullet a box made from `size` and the object's scale, and finds nearest points by plain
 * arithmetic in the object's space. The shape is built around its own origin, so `center` reaches
 * the world through localOffset() instead.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/ShapeHash.h"

namespace eng {

ENG_COMPONENT(BoxCollider) {
    t.base<Collider>();
    t.field("center", &BoxCollider::center);
    t.field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const Vec3& scale) const {
    // Bullet cannot take a box of zero thickness: keep a sliver.
    Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1.0e-3f));
    return std::make_unique<btBoxShape>(toBt(half));
}

// The centre counts although createShape leaves it out, so moving the box shows as well as
// resizing it.
size_t BoxCollider::shapeSignature() const { return shapeHash({center.x, center.y, center.z, size.x, size.y, size.z}); }

Vec3 BoxCollider::closestPoint(const Vec3& point) const {
    Vec3 local = transform().inverseTransformPoint(point) - center;
    // A negative size would turn the clamp's limits round, hence abs. With size 2 the half is 1: a
    // local 3 becomes 1, and 0.4 stays.
    Vec3 half = glm::abs(size) * 0.5f;
    return transform().transformPoint(glm::clamp(local, -half, half) + center);
}

}  // namespace eng
