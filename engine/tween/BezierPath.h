#pragma once
// A path of cubic Bezier segments: anchors with a control handle on each side.
// Built from explicit points (anchor, control, control, anchor, ...) or from
// anchors alone with smooth automatic handles. Distances are measured along
// the curve; past the end a closed path wraps round and an open one clamps,
// unless told otherwise.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class EndOfPath { Default, Loop, Stop, Reverse };

class BezierPath {
public:
    BezierPath() = default;
    // Smooth handles at a third of the way to each neighbour.
    static BezierPath fromAnchors(const std::vector<Vec3>& anchors, bool closed);
    // a0 c0 c1 a1 c2 c3 a2 ...; a closed path adds two more controls that lead
    // back to a0. Returns an empty path when the count does not fit.
    static BezierPath fromControlPoints(const std::vector<Vec3>& points, bool closed);

    bool closed() const { return closed_; }
    bool empty() const { return cumulative_.empty(); }
    float length() const { return length_; }
    size_t segmentCount() const;
    const std::vector<Vec3>& controlPoints() const { return points_; }

    Vec3 pointAtDistance(float distance, EndOfPath end = EndOfPath::Default) const;
    // Unit tangent in the direction of travel.
    Vec3 directionAtDistance(float distance, EndOfPath end = EndOfPath::Default) const;
    // The raw curve: segment index and t in 0..1.
    Vec3 segmentPoint(size_t segment, float t) const;
    // The same path with every point passed through m.
    BezierPath transformed(const Mat4& m) const;

    // Samples per segment for the length table (more: a finer measure).
    static constexpr int kSamplesPerSegment = 64;

private:
    void build();
    float mapDistance(float distance, EndOfPath end) const;
    size_t pieceAt(float distance) const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    std::vector<Vec3> samples_;
    std::vector<float> cumulative_;
    float length_ = 0;
};

}  // namespace eng
