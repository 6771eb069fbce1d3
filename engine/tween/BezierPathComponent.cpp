/*
 * Turns the content's local points into a world-space path and keeps it until the transform
 * changes or the fields are marked dirty.
 */
#include "engine/tween/BezierPathComponent.h"

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace eng {

ENG_COMPONENT(BezierPathComponent) {
    t.field("anchors", &BezierPathComponent::anchors);
    t.field("controlPoints", &BezierPathComponent::controlPoints);
    t.field("closed", &BezierPathComponent::closed);
}

const BezierPath& BezierPathComponent::path() {
    const Mat4& m = transform().localToWorldMatrix();
    // The whole matrix is compared, so turning or scaling rebuilds too, while edited fields go
    // unnoticed without markDirty. The returned reference keeps naming world_, whose contents
    // change at a rebuild.
    if (!dirty_ && m == builtFor_) return world_;
    BezierPath local;
    if (!controlPoints.empty()) {
        local = BezierPath::fromControlPoints(controlPoints, closed);
        if (local.empty())
            Debug::logError("BezierPathComponent on '" + name() + "': " + std::to_string(controlPoints.size()) +
                            " control points do not make whole segments; using the anchors");
    }
    if (local.empty()) local = BezierPath::fromAnchors(anchors, closed);
    world_ = local.transformed(m);
    builtFor_ = m;
    dirty_ = false;
    return world_;
}

}  // namespace eng
