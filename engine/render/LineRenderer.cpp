/*
 * Guards access to the points by index and converts them to world space on request;
 * setPositionCount() has to make room before setPosition() can store.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace eng {

void LineRenderer::setPosition(int i, const Vec3& p) {
    // An index outside the list is ignored; the list doesn't grow to fit it.
    if (i >= 0 && i < positionCount()) positions[size_t(i)] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
    // A bad index reads as the origin.
    return i >= 0 && i < positionCount() ? positions[size_t(i)] : Vec3(0);
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    // Only the points pass through the transform; the widths are left as set.
    for (const Vec3& p : positions) out.push_back(transform().transformPoint(p));
    return out;
}

ENG_COMPONENT(LineRenderer) {
    t.base<Renderer>();
    t.field("positions", &LineRenderer::positions);
    t.field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.field("startWidth", &LineRenderer::startWidth);
    t.field("endWidth", &LineRenderer::endWidth);
    t.field("startColor", &LineRenderer::startColor);
    t.field("endColor", &LineRenderer::endColor);
}

}  // namespace eng
