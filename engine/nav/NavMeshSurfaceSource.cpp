/*
 * Turns a scene object's colliders into world-space triangles for the navigation bake. Boxes are
 * expanded from their eight corners and meshes are copied index by index, each through its own
 * collider's transform, so children keep their own placement. Triggers are left out.
 */
#include "engine/nav/NavMeshSurfaceSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace eng {

ENG_COMPONENT(NavMeshSurfaceSource) {
    t.field("walkable", &NavMeshSurfaceSource::walkable);
    t.field("center", &NavMeshSurfaceSource::center);
    t.field("size", &NavMeshSurfaceSource::size);
}

namespace {

void addBox(const Transform& t, const Vec3& center, const Vec3& size, std::vector<Vec3>& out) {
    Vec3 h = size * 0.5f;
    Vec3 c[8];
    // Bits 0, 1 and 2 of the corner number pick the plus side in x, y and z: corner 6 (binary 110)
    // is -x, +y, +z.
    for (int i = 0; i < 8; ++i)
        c[i] = t.transformPoint(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Faces wound counter-clockwise seen from outside, so the top faces up.
    static const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        out.insert(out.end(), {c[f[0]], c[f[1]], c[f[2]]});
        out.insert(out.end(), {c[f[0]], c[f[2]], c[f[3]]});
    }
}

void addMesh(const MeshCollider& m, std::vector<Vec3>& out) {
    const Transform& t = m.transform();
    // Ignores an incomplete last triangle: 8 indexes give n = 6.
    size_t n = m.triangles.size() / 3 * 3;
    for (size_t i = 0; i < n; i += 3) {
        int a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        int count = int(m.vertices.size());
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        out.insert(out.end(), {t.transformPoint(m.vertices[size_t(a)]), t.transformPoint(m.vertices[size_t(b)]),
                               t.transformPoint(m.vertices[size_t(c)])});
    }
}

}  // namespace

void NavMeshSurfaceSource::collectTriangles(std::vector<Vec3>& out) const {
    size_t before = out.size();
    for (BoxCollider* b : getComponentsInChildren<BoxCollider>())
        if (!b->isTrigger) addBox(b->transform(), b->center, b->size, out);
    for (MeshCollider* m : getComponentsInChildren<MeshCollider>())
        if (!m->isTrigger) addMesh(*m, out);
    // `out` may arrive with other triangles in it, so growth is what counts. The fallback box also
    // serves an object whose colliders are all triggers or added no triangle.
    if (out.size() == before && size != Vec3(0)) addBox(transform(), center, size, out);
}

}  // namespace eng
