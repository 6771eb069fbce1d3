/*
 * Builds either a convex hull or a static triangle mesh from the same vertices, with the scale
 * multiplied into the points. Input that cannot make a shape is logged and gives null, before
 * anything reaches Bullet. shapeSignature() tells when a shape is out of date, helped by the
 * revision that setMesh bumps.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletState.h"
#include "engine/physics/ShapeHash.h"

namespace eng {

ENG_COMPONENT(MeshCollider) {
    t.base<Collider>();
    t.field("vertices", &MeshCollider::vertices);
    t.field("triangles", &MeshCollider::triangles);
    t.field("convex", &MeshCollider::convex);
}

namespace {

// The triangle data must outlive the shape that reads it, so they travel together.
struct TriangleData {
    std::vector<btVector3> points;
    std::vector<int> indices;
    // Holds pointers into the two vectors above, not copies, so they must not grow or be replaced
    // once the mesh part is added.
    btTriangleIndexVertexArray array;
};

// The data is the first base, not a member, because bases are built in order and before members:
// the array exists when the Bullet shape's constructor reads it, and is destroyed after that
// shape.
class OwnedTriangleMesh : private std::unique_ptr<TriangleData>, public btBvhTriangleMeshShape {
public:
    explicit OwnedTriangleMesh(std::unique_ptr<TriangleData> data)
        : std::unique_ptr<TriangleData>(std::move(data)), btBvhTriangleMeshShape(&get()->array, true) {}
};

}  // namespace

void MeshCollider::setMesh(std::vector<Vec3> verts, std::vector<int> tris) {
    vertices = std::move(verts);
    triangles = std::move(tris);
    // Makes a new mesh show in the signature even when its counts equal the old ones.
    ++revision_;
}

void MeshCollider::localBounds(Vec3& mn, Vec3& mx) const {
    if (vertices.empty()) {
        // An empty mesh gets a box of no size at the object's origin, which closestPoint then
        // returns.
        mn = mx = Vec3(0);
        return;
    }
    mn = mx = vertices[0];
    for (const Vec3& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const Vec3& scale) const {
    const std::string who = "MeshCollider on '" + gameObject().name() + "'";
    if (vertices.empty()) {
        Debug::log(who + ": no vertices; it collides with nothing");
        return nullptr;
    }
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounding box, which would otherwise be worked out again for each
        // point; one pass after the loop does it.
        for (const Vec3& v : vertices) hull->addPoint(toBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Debug::log(who + ": " + std::to_string(triangles.size()) +
                   " triangle indices is not a whole number of triangles; it collides with nothing");
        return nullptr;
    }
    // Bullet follows these indices without checking them, so one bad index refuses the whole mesh.
    for (int i : triangles)
        if (i < 0 || size_t(i) >= vertices.size()) {
            Debug::log(who + ": triangle index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertices.size()) + " vertices; it collides with nothing");
            return nullptr;
        }
    auto data = std::make_unique<TriangleData>();
    for (const Vec3& v : vertices) data->points.push_back(toBt(v * scale));
    data->indices = triangles;
    btIndexedMesh part;
    part.m_numTriangles = int(triangles.size() / 3);
    // Taken only after both vectors are full, as growing them could move their memory.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(data->points.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->points.data());
    // A btVector3 carries a fourth, unused float, so the step is its own size and not three
    // floats.
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data->array.addIndexedMesh(part, PHY_INTEGER);
    return std::make_unique<OwnedTriangleMesh>(std::move(data));
}

size_t MeshCollider::shapeSignature() const {
    // Only the end vertices are sampled, to stay cheap on big meshes. A middle vertex changed in
    // place goes unseen, so such edits should go through setMesh.
    Vec3 first = vertices.empty() ? Vec3(0) : vertices.front();
    Vec3 last = vertices.empty() ? Vec3(0) : vertices.back();
    return shapeHash({float(vertices.size()), float(triangles.size()), float(revision_), convex ? 1.0f : 0.0f,
                      first.x, first.y, first.z, last.x, last.y, last.z});
}

// Works on the bounding box and not the triangles: a point inside the box comes back as it is,
// even if it is off the surface.
Vec3 MeshCollider::closestPoint(const Vec3& point) const {
    Vec3 mn, mx;
    localBounds(mn, mx);
    Vec3 local = transform().inverseTransformPoint(point);
    return transform().transformPoint(glm::clamp(local, mn, mx));
}

}  // namespace eng
