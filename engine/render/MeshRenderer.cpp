/*
 * Picks the mesh a renderer draws, boxes it in world space for culling and sorting, and registers
 * the renderer components' content fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace eng {

Mesh* MeshRenderer::drawnMesh() const {
    if (mesh) return mesh.get();
    auto* filter = getComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* m = drawnMesh();
    if (!m) return {transform().position(), Vec3(0)};
    const Mat4& world = transform().localToWorldMatrix();
    const Bounds& b = m->bounds();
    Vec3 center = Vec3(world * Vec4(b.center, 1));
    // Extents of the turned box: the absolute matrix times the local extents.
    Mat4 absM(glm::abs(world[0]), glm::abs(world[1]), glm::abs(world[2]), Vec4(0));
    // The w of 0 keeps translation out. Half extents (1, 1, 1) turned 45 degrees about Y become
    // about (1.41, 1, 1.41).
    Vec3 extents = Vec3(absM * Vec4(b.extents, 0));
    return {center, extents};
}

ENG_COMPONENT(Renderer) {
    t.field("material", &Renderer::sharedMaterial);
}

ENG_COMPONENT(MeshRenderer) {
    t.base<Renderer>();
    t.field("mesh", &MeshRenderer::mesh);
}

ENG_COMPONENT(SkinnedMeshRenderer) {
    t.base<MeshRenderer>();
    // Fills the same member as the inherited "mesh" key.
    t.field("sharedMesh", &MeshRenderer::mesh);
}

}  // namespace eng
