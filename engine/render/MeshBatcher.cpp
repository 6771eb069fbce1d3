#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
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

float MeshBatcher::roundPixels(const Mesh& mesh, const Mat4& model, const Bounds& worldBox, const Vec3& cameraPosition,
                               float pixelsPerUnit) {
    const float reach = glm::length(worldBox.extents);
    // Seen from its nearest point, which the whole box lies beyond.
    const float nearest = glm::length(worldBox.center - cameraPosition) - reach;
    if (nearest <= 0) return std::numeric_limits<float>::infinity();
    const Vec3 e = mesh.roundExtents;
    float radius = reach;
    if (e != Vec3(0))
        radius = std::max({glm::length(Vec3(model[0])) * e.x, glm::length(Vec3(model[1])) * e.y,
                           glm::length(Vec3(model[2])) * e.z});
    return 2 * radius / nearest * pixelsPerUnit;
}

// Boxes that meet only in a plane can tie in depth only there, and only
// where both draw a face in that plane facing the camera. A closed mesh on
// one side of the plane has its faces in it facing the other side; if the
// one on the camera's side skips back faces, it draws none of them there.
bool MeshBatcher::apartSeenFromOutside(const Item& a, const Item& b, const Vec3& eye) {
    constexpr float kApart = 1e-5f, kSide = 1e-3f;
    for (int axis = 0; axis < 3; ++axis) {
        const Item *low = &a, *high = &b;
        if (a.hi[axis] > b.lo[axis] + kApart) std::swap(low, high);
        if (low->hi[axis] > high->lo[axis] + kApart) continue;  // they overlap along this axis
        const float plane = (low->hi[axis] + high->lo[axis]) * 0.5f;
        const Item* nearSide = eye[axis] > plane + kSide ? high : eye[axis] < plane - kSide ? low : nullptr;
        return nearSide && nearSide->front != FrontWinding::Any;
    }
    return false;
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
    eye_ = camPos;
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
        const Mat4& model = mr->transform().localToWorldMatrix();
        if (mesh->coarser) {
            const float across = roundPixels(*mesh, model, box, camPos, pixelsPerUnit);
            while (mesh->coarser && across < mesh->coarserBelow) mesh = mesh->coarser.get();
        }
        const bool fogless = glm::length(glm::abs(box.center - camPos) + box.extents) < fogFree;
        items_.push_back({mr, mesh, mat ? mat->mainTexture.get() : nullptr, mat && mat->unlit,
                          transparent ? FrontWinding::Any : frontWinding(*mesh, model, cam), fogless,
                          glm::length(mr->transform().position() - camPos), glm::length(box.center - camPos), box.min(),
                          box.max()});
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
        nearestFirst(groups);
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
    // Pairs of touching boxes, of other state and of the same, found by a sweep along x.
    sweep_.resize(n);
    for (size_t i = 0; i < n; ++i) sweep_[i] = i;
    std::sort(sweep_.begin(), sweep_.end(), [&](size_t a, size_t b) { return items_[a].lo.x < items_[b].lo.x; });
    constexpr float kTouch = 1e-3f;
    touches_.clear();
    sameTouches_.clear();
    for (size_t k = 0; k < n; ++k) {
        const Item& a = items_[sweep_[k]];
        for (size_t m = k + 1; m < n && items_[sweep_[m]].lo.x <= a.hi.x + kTouch; ++m) {
            const Item& b = items_[sweep_[m]];
            if (b.lo.y > a.hi.y + kTouch || a.lo.y > b.hi.y + kTouch || b.lo.z > a.hi.z + kTouch ||
                a.lo.z > b.hi.z + kTouch)
                continue;
            if (apartSeenFromOutside(a, b, eye_)) continue;
            const size_t first = std::min(sweep_[k], sweep_[m]), later = std::max(sweep_[k], sweep_[m]);
            (sameState(a, b) ? sameTouches_ : touches_).push_back({later, first});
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

// The batches, and the instances within each, reordered nearest first
// wherever no pair of touching renderers says otherwise: each waits for
// those it must follow, and of the ones free to go the nearest goes next.
void MeshBatcher::nearestFirst(std::vector<std::vector<size_t>>& groups) {
    // Orders nodes 0..count-1 into order_, given the edges in after_ (node ->
    // those that wait for it) and a depth per node. The edges only ever point
    // forward (to a later node), so every node is placed.
    auto sortNodes = [this](size_t count, const std::function<float(size_t)>& depthOf) {
        waiting_.assign(count, 0);
        for (size_t a = 0; a < count; ++a)
            for (size_t b : after_[a]) ++waiting_[b];
        // A heap whose top is the nearest, the earliest enabled among equals.
        auto further = [](const std::pair<float, size_t>& x, const std::pair<float, size_t>& y) {
            return x.first > y.first || (x.first == y.first && x.second > y.second);
        };
        ready_.clear();
        for (size_t a = 0; a < count; ++a)
            if (!waiting_[a]) ready_.push_back({depthOf(a), a});
        std::make_heap(ready_.begin(), ready_.end(), further);
        order_.clear();
        while (!ready_.empty()) {
            std::pop_heap(ready_.begin(), ready_.end(), further);
            const size_t a = ready_.back().second;
            ready_.pop_back();
            order_.push_back(a);
            for (size_t b : after_[a])
                if (!--waiting_[b]) {
                    ready_.push_back({depthOf(b), b});
                    std::push_heap(ready_.begin(), ready_.end(), further);
                }
        }
    };
    auto clearEdges = [this](size_t count) {
        if (after_.size() < count) after_.resize(count);
        for (size_t i = 0; i < count; ++i) after_[i].clear();
    };

    // Within each batch, by the touches of renderers sharing its state.
    slot_.assign(items_.size(), 0);  // each item's place in its batch
    for (const std::vector<size_t>& g : groups)
        for (size_t k = 0; k < g.size(); ++k) slot_[g[k]] = k;
    std::sort(sameTouches_.begin(), sameTouches_.end(),
              [this](const auto& x, const auto& y) { return batchOf_[x.first] < batchOf_[y.first]; });
    size_t t = 0;
    for (size_t b = 0; b < groups.size(); ++b) {
        std::vector<size_t>& g = groups[b];
        clearEdges(g.size());
        for (; t < sameTouches_.size() && batchOf_[sameTouches_[t].first] == b; ++t) {
            const auto [later, earlier] = sameTouches_[t];
            if (batchOf_[earlier] == b) after_[slot_[earlier]].push_back(slot_[later]);
        }
        sortNodes(g.size(), [&](size_t k) { return items_[g[k]].depth; });
        if (order_.size() != g.size()) continue;
        reordered_.resize(g.size());
        for (size_t k = 0; k < g.size(); ++k) reordered_[k] = g[order_[k]];
        g.swap(reordered_);
    }

    // The batches, by the touches between them, each as near as its nearest renderer.
    clearEdges(groups.size());
    for (const auto* pairs : {&touches_, &sameTouches_})
        for (const auto& [later, earlier] : *pairs)
            if (batchOf_[earlier] != batchOf_[later]) after_[batchOf_[earlier]].push_back(batchOf_[later]);
    sortNodes(groups.size(), [&](size_t b) {
        float d = items_[groups[b].front()].depth;
        for (size_t i : groups[b]) d = std::min(d, items_[i].depth);
        return d;
    });
    if (order_.size() != groups.size()) return;
    sorted_.resize(groups.size());
    for (size_t k = 0; k < order_.size(); ++k) sorted_[k].swap(groups[order_[k]]);
    groups.swap(sorted_);
}

}  // namespace eng
