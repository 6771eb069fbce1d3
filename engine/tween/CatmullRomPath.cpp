/*
 * Runs a smooth curve through the given points themselves, with no handles. assign cleans the
 * points and then samples the curve into a table of positions and running lengths. The distance
 * queries read that table, while curvePoint evaluates the curve directly.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace eng {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, bool closed, int subdivisions) {
    assign(points, closed, subdivisions);
}

void CatmullRomPath::assign(const std::vector<Vec3>& points, bool closed, int subdivisions) {
    points_.clear();
    closed_ = closed;
    length_ = 0;
    // Points closer than 1e-5 to the last one kept are dropped, as they would make segments of
    // almost no length. A closed list that repeats its first point at the end loses the repeat
    // below, since the wrap already leads back.
    for (const Vec3& p : points)
        if (points_.empty() || glm::distance(points_.back(), p) > 1e-5f) points_.push_back(p);
    if (closed_ && points_.size() > 1 && glm::distance(points_.front(), points_.back()) <= 1e-5f) points_.pop_back();
    if (points_.size() < 2) closed_ = false;
    subdivisions = std::max(1, subdivisions);
    size_t segments = points_.size() < 2 ? 0 : (closed_ ? points_.size() : points_.size() - 1);
    samples_.clear();
    cumulative_.clear();
    if (points_.empty()) return;
    samples_.push_back(points_.front());
    cumulative_.push_back(0);
    for (size_t s = 0; s < segments; ++s)
        for (int i = 1; i <= subdivisions; ++i) {
            Vec3 p = segmentPoint(s, float(i) / float(subdivisions));
            cumulative_.push_back(cumulative_.back() + glm::distance(samples_.back(), p));
            samples_.push_back(p);
        }
    length_ = cumulative_.back();
}

// The segment runs from point s at t = 0 to point s + 1 at t = 1; the neighbours on either side
// shape the bend. Needs at least two points.
Vec3 CatmullRomPath::segmentPoint(size_t s, float t) const {
    const size_t n = points_.size();
    auto at = [&](long i) -> Vec3 {
        if (closed_) return points_[size_t((i % long(n) + long(n)) % long(n))];
        // Open ends continue the first and last segment straight on.
        if (i < 0) return points_[0] * 2.0f - points_[1];
        if (i >= long(n)) return points_[n - 1] * 2.0f - points_[n - 2];
        return points_[size_t(i)];
    };
    long i = long(s);
    Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Here u is shared evenly among segments, not by length: with 4 segments, 0.6 becomes 2.4, segment
// 2 at t = 0.4. The min keeps u = 1 in the last segment, at t = 1.
Vec3 CatmullRomPath::curvePoint(float u) const {
    if (points_.empty()) return Vec3(0);
    size_t segments = points_.size() < 2 ? 0 : (closed_ ? points_.size() : points_.size() - 1);
    if (segments == 0) return points_.front();
    u = std::clamp(u, 0.0f, 1.0f) * float(segments);
    size_t s = std::min(size_t(u), segments - 1);
    return segmentPoint(s, u - float(s));
}

Vec3 CatmullRomPath::pointAtDistance(float distance) const {
    if (samples_.empty()) return Vec3(0);
    // The negated test also sends NaN to the start. Distances are clamped even on a closed path
    // and do not wrap.
    if (samples_.size() == 1 || !(distance > 0)) return samples_.front();
    if (distance >= length_) return samples_.back();
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t i = size_t(it - cumulative_.begin());
    float a = cumulative_[i - 1], b = cumulative_[i];
    float f = b > a ? (distance - a) / (b - a) : 0;
    // Interpolates straight between two samples, so more subdivisions bring the result closer to
    // the curve.
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * f;
}

Vec3 CatmullRomPath::pointAtFraction(float fraction) const {
    return pointAtDistance(std::clamp(fraction, 0.0f, 1.0f) * length_);
}

}  // namespace eng
