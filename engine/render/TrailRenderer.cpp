#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentList.h"

namespace eng {

Vec3 TrailRenderer::getPosition(int i) const {
    return i >= 0 && i < positionCount() ? points_[size_t(i)].position : Vec3(0);
}

void TrailRenderer::sample(float now) {
    // Old points first, so a trail that stopped moving shrinks to nothing.
    size_t drop = 0;
    while (drop < points_.size() && now - points_[drop].birth > time) ++drop;
    points_.erase(points_.begin(), points_.begin() + long(drop));
    if (!emitting) return;
    Vec3 p = transform().position();
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance)
        points_.push_back({p, now});
}

TrailRenderer::~TrailRenderer() { ComponentList<TrailRenderer>::remove(this); }

void TrailRenderer::onEnable() {
    Renderer::onEnable();
    ComponentList<TrailRenderer>::add(this);
    // A trail never bridges the jump of an object that was away.
    points_.clear();
    // Room for its points at 60 frames a second, before its first flight.
    if (points_.capacity() == 0 && std::isfinite(time)) points_.reserve(size_t(std::clamp(time * 60.0f, 0.0f, 250.0f)) + 4);
}

void TrailRenderer::onDisable() {
    Renderer::onDisable();
    ComponentList<TrailRenderer>::remove(this);
}

const std::vector<TrailRenderer*>& TrailRenderer::allTrails() { return ComponentList<TrailRenderer>::items(); }

ENG_COMPONENT(TrailRenderer) {
    t.base<Renderer>();
    t.field("time", &TrailRenderer::time);
    t.field("startWidth", &TrailRenderer::startWidth);
    t.field("endWidth", &TrailRenderer::endWidth);
    t.field("startColor", &TrailRenderer::startColor);
    t.field("endColor", &TrailRenderer::endColor);
    t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.field("emitting", &TrailRenderer::emitting);
}

}  // namespace eng
