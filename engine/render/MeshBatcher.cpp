#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_access.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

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

MeshBatcher::Frustum::Frustum(const Mat4& m) {
    // Each side of the clip volume (-w <= x, y, z <= w) as a plane in the world.
    const Vec4 row[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    for (int i = 0; i < 3; ++i) {
        planes[2 * i] = row[3] + row[i];
        planes[2 * i + 1] = row[3] - row[i];
    }
}

bool MeshBatcher::Frustum::mayShow(const Bounds& b) const {
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        // The box's corner furthest along the plane's inside is still outside.
        if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0) return false;
    }
    return true;
}

bool MeshBatcher::sameState(const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit && a.front == b.front &&
           a.fogless == b.fogless;
}

void MeshBatcher::collect(const Camera& cam, bool transparent) {
    items_.clear();
    batches_.clear();
    instances_.clear();
    const Vec3 camPos = cam.transform().position();
    const Frustum frustum(cam.viewProjectionMatrix());
    // Linear fog keeps every colour nearer than its start; a little short of
    // it, so the fragments' rounding cannot cross.
    const RenderSettings& rs = RenderSettings::current();
    const float fogFree = rs.fog && rs.fogMode == FogMode::Linear ? rs.fogStartDistance * 0.999f : -1.0f;
    // Pixels a unit spans at a unit's distance.
    const float pixelsPerUnit =
        float(cam.pixelHeight()) / (2 * std::tan(std::clamp(cam.fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad * 0.5f));
    for (Renderer* r : Renderer::all()) {
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr || !cam.drawsLayer(mr->gameObject().layer())) continue;
        const Material* mat = mr->sharedMaterial.get();
        if ((mat && mat->isTransparent()) != transparent) continue;
        Mesh* mesh = mr->drawnMesh();
        if (!mesh) continue;
        const Bounds box = mr->worldBounds();
        if (!frustum.mayShow(box)) continue;
        if (mesh->coarser) {
            const float distance = glm::length(box.center - camPos), radius = glm::length(box.extents);
            if (distance > radius) {
                const float across = 2 * radius / distance * pixelsPerUnit;
                while (mesh->coarser && across < mesh->coarserBelow) mesh = mesh->coarser.get();
            }
        }
        const Mat4& model = mr->transform().localToWorldMatrix();
        const bool fogless = glm::length(glm::abs(box.center - camPos) + box.extents) < fogFree;
        items_.push_back({mr, mesh, mat ? mat->mainTexture.get() : nullptr, mat && mat->unlit,
                          transparent ? FrontWinding::Any : frontWinding(*mesh, model, cam), fogless,
                          glm::length(mr->transform().position() - camPos), box.min(), box.max()});
    }
    std::vector<std::vector<size_t>> groups;  // item indices per batch, in drawing order
    if (transparent) {
        std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
        for (size_t i = 0; i < items_.size(); ++i) {
            if (i == 0 || !sameState(items_[i - 1], items_[i])) groups.emplace_back();
            groups.back().push_back(i);
        }
    } else {
        groupOpaque(groups);
    }
    instances_.reserve(items_.size());
    for (const std::vector<size_t>& g : groups) {
        const Item& head = items_[g.front()];
        batches_.push_back({head.mesh, head.texture, head.unlit, head.front, head.fogless, instances_.size(), g.size()});
        for (size_t i : g) {
            const Item& it = items_[i];
            const Mat4& model = it.renderer->transform().localToWorldMatrix();
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            instances_.push_back({model, {normal[0], normal[1], normal[2]}, it.renderer->drawColor().vec(),
                                  it.renderer->textureScaleOffset()});
        }
    }
}

// Opaque renderers join the latest batch of their state, unless that would
// draw them before something they touch that was enabled earlier with other
// state: surfaces lying in one plane (a sign on a wall, a roof on a
// building) then still resolve as they always did, the later one on top.
void MeshBatcher::groupOpaque(std::vector<std::vector<size_t>>& groups) {
    const size_t n = items_.size();
    // Pairs of touching boxes with different state, found by a sweep along x.
    sweep_.resize(n);
    for (size_t i = 0; i < n; ++i) sweep_[i] = i;
    std::sort(sweep_.begin(), sweep_.end(), [&](size_t a, size_t b) { return items_[a].lo.x < items_[b].lo.x; });
    constexpr float kTouch = 1e-3f;
    touches_.clear();
    for (size_t k = 0; k < n; ++k) {
        const Item& a = items_[sweep_[k]];
        for (size_t m = k + 1; m < n && items_[sweep_[m]].lo.x <= a.hi.x + kTouch; ++m) {
            const Item& b = items_[sweep_[m]];
            if (sameState(a, b)) continue;
            if (b.lo.y > a.hi.y + kTouch || a.lo.y > b.hi.y + kTouch || b.lo.z > a.hi.z + kTouch ||
                a.lo.z > b.hi.z + kTouch)
                continue;
            const size_t first = std::min(sweep_[k], sweep_[m]), later = std::max(sweep_[k], sweep_[m]);
            touches_.push_back({later, first});
        }
    }
    std::sort(touches_.begin(), touches_.end());
    batchOf_.assign(n, 0);
    heads_.clear();  // an item of each batch, for its state
    size_t t = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t after = 0;  // batches before this index are safe to join
        for (; t < touches_.size() && touches_[t].first == i; ++t)
            after = std::max(after, batchOf_[touches_[t].second] + 1);
        size_t join = groups.size();
        for (size_t b = groups.size(); b-- > after;)
            if (sameState(items_[heads_[b]], items_[i])) {
                join = b;
                break;
            }
        if (join == groups.size()) {
            groups.emplace_back();
            heads_.push_back(i);
        }
        groups[join].push_back(i);
        batchOf_[i] = join;
    }
}

}  // namespace eng
