#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

FrontWinding MeshBatcher::frontWinding(const Mesh& mesh, const Mat4& model, const Camera& cam) {
    const float volume = mesh.signedVolume();
    if (!mesh.closed || std::abs(volume) < 1e-9f) return FrontWinding::Any;
    const float det = glm::determinant(glm::mat3(model));
    if (std::abs(det) < 1e-12f) return FrontWinding::Any;
    // The near plane's corners are this far from the camera at most; closer
    // than that to the box, the plane may open the surface.
    const float t = std::tan(std::clamp(cam.fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad * 0.5f);
    const float nearP = std::max(cam.nearClipPlane, 1e-4f);
    const float reach = nearP * std::sqrt(1 + t * t * (1 + cam.aspect() * cam.aspect())) + 1e-3f;
    const Bounds& b = mesh.bounds();
    const Vec3 center = Vec3(model * Vec4(b.center, 1));
    const Mat4 absM(glm::abs(model[0]), glm::abs(model[1]), glm::abs(model[2]), Vec4(0));
    const Vec3 extents = Vec3(absM * Vec4(b.extents, 0)) + Vec3(reach);
    const Vec3 d = glm::abs(cam.transform().position() - center);
    if (d.x <= extents.x && d.y <= extents.y && d.z <= extents.z) return FrontWinding::Any;
    // Outward right-hand normals (positive volume) show clockwise on screen,
    // as the camera's space is left-handed; a mirror swaps that.
    return (volume > 0) == (det > 0) ? FrontWinding::Clockwise : FrontWinding::CounterClockwise;
}

bool MeshBatcher::sameState(const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit && a.front == b.front;
}

void MeshBatcher::collect(const Camera& cam, bool transparent) {
    items_.clear();
    batches_.clear();
    instances_.clear();
    const Vec3 camPos = cam.transform().position();
    for (Renderer* r : Renderer::all()) {
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr || !cam.drawsLayer(mr->gameObject().layer())) continue;
        const Material* mat = mr->sharedMaterial.get();
        if ((mat && mat->isTransparent()) != transparent) continue;
        Mesh* mesh = mr->drawnMesh();
        if (!mesh) continue;
        const Mat4& model = mr->transform().localToWorldMatrix();
        const Vec3 pos = mr->transform().position();
        items_.push_back({mr, mesh, mat ? mat->mainTexture.get() : nullptr, mat && mat->unlit,
                          transparent ? FrontWinding::Any : frontWinding(*mesh, model, cam),
                          transparent ? glm::length(pos - camPos) : glm::dot(pos - camPos, pos - camPos)});
    }
    if (transparent) {
        std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    } else {
        auto key = [](const Item& i) { return std::make_tuple(i.texture, i.unlit, int(i.front), i.mesh); };
        std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
            if (key(a) != key(b)) return key(a) < key(b);
            return a.distance < b.distance;
        });
    }
    instances_.reserve(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (i == 0 || !sameState(items_[i - 1], it))
            batches_.push_back({it.mesh, it.texture, it.unlit, it.front, instances_.size(), 0});
        const Mat4& model = it.renderer->transform().localToWorldMatrix();
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        instances_.push_back({model, {normal[0], normal[1], normal[2]}, it.renderer->drawColor().vec(),
                              it.renderer->textureScaleOffset()});
        ++batches_.back().count;
    }
}

}  // namespace eng
