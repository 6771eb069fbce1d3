#pragma once
// A ribbon left behind a moving object: a point is sampled whenever the
// object has moved minVertexDistance since the last one, and points older
// than `time` seconds drop off the tail. The head always follows the object.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace eng {

struct TrailPoint {
    Vec3 position{0};
    float birth = 0;  // scaled game time when sampled
};

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.1f;  // at the head
    float endWidth = 0;       // at the tail
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void clear() { points_.clear(); }
    // Sampled points, oldest first (the head position is not among them).
    const std::vector<TrailPoint>& points() const { return points_; }
    int positionCount() const { return int(points_.size()); }
    Vec3 getPosition(int index) const;

    // Samples the object's position at game time `now` and drops old points.
    void sample(float now);

    ~TrailRenderer() override;
    void onEnable() override;
    void onDisable() override;
    // The enabled trails, in the order they were enabled.
    static const std::vector<TrailRenderer*>& allTrails();

private:
    std::vector<TrailPoint> points_;
};

}  // namespace eng
