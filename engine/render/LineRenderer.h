#pragma once
// A polyline with a width, drawn as a camera-facing strip (tracers, aim lines).
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // otherwise the object's local space
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    int positionCount() const { return int(positions.size()); }
    void setPositionCount(int n) { positions.resize(size_t(n < 0 ? 0 : n)); }
    void setPosition(int index, const Vec3& p);
    Vec3 getPosition(int index) const;
    // Positions in world space.
    std::vector<Vec3> worldPositions() const;
};

}  // namespace eng
