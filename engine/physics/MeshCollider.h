#pragma once
// A shape from triangles in the object's space. Convex: the hull of the
// vertices, which may move with a body. Not convex: a static triangle mesh
// (it follows its transform but never joins a dynamic body).
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
    bool convex = false;

    // Replace the mesh; assigning the fields directly is noticed only when
    // their sizes change.
    void setMesh(std::vector<Vec3> verts, std::vector<int> tris);
    // The box around the vertices, in the object's space; closestPoint uses it.
    void localBounds(Vec3& min, Vec3& max) const;

    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
    bool canJoinBody() const override { return convex; }
    size_t shapeSignature() const override;
    Vec3 closestPoint(const Vec3& point) const override;

private:
    int revision_ = 0;  // bumped by setMesh, so a new mesh is noticed cheaply
};

}  // namespace eng
