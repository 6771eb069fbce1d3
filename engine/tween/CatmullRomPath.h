#pragma once
// A uniform Catmull-Rom curve through way points, sampled
// into straight pieces so that it can be walked at constant speed.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    // Repeated consecutive points are dropped; subdivisions per segment >= 1.
    CatmullRomPath(std::vector<Vec3> points, bool closed, int subdivisionsPerSegment = 10);
    // The same curve built in place, reusing this path's room.
    void assign(const std::vector<Vec3>& points, bool closed, int subdivisionsPerSegment = 10);

    float length() const { return length_; }
    bool closed() const { return closed_; }
    const std::vector<Vec3>& points() const { return points_; }
    // Fraction 0..1 of the length (clamped), walked at constant speed.
    Vec3 pointAtFraction(float fraction) const;
    Vec3 pointAtDistance(float distance) const;
    // The raw curve at parameter u in 0..1 over the whole path.
    Vec3 curvePoint(float u) const;

private:
    Vec3 segmentPoint(size_t segment, float t) const;
    std::vector<Vec3> points_;
    bool closed_ = false;
    std::vector<Vec3> samples_;
    std::vector<float> cumulative_;
    float length_ = 0;
};

}  // namespace eng
