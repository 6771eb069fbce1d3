/*
 * Stores a chain of cubic segments and a table of distances along it. fromAnchors and
 * fromControlPoints fill points_ and then call build, which samples each segment into samples_ and
 * the running lengths in cumulative_. The distance queries map the distance into the path's range,
 * find the table piece that holds it, and turn that piece back into a segment and t to evaluate
 * the curve. The table must be rebuilt whenever the points or the closed flag change.
 */
#include "engine/tween/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
Vec3 cubic(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}
// The derivative by t, not a unit vector. At t = 0 it is 3 * (b - a), which vanishes when the
// handle lies on its anchor.
Vec3 cubicDerivative(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float t) {
    float u = 1 - t;
    return 3 * u * u * (b - a) + 6 * u * t * (c - b) + 3 * t * t * (d - c);
}
}  // namespace

BezierPath BezierPath::fromAnchors(const std::vector<Vec3>& anchors, bool closed) {
    BezierPath p;
    const size_t n = anchors.size();
    if (n == 0) return p;
    // A single anchor still gives a path that is not empty: one sample and a length of 0.
    if (n == 1) {
        p.points_ = {anchors[0]};
        p.build();
        return p;
    }
    // With two anchors the previous and next neighbour would be the same point and the tangents
    // would vanish, so such a path stays open.
    if (n < 3) closed = false;
    p.closed_ = closed;
    // C++ keeps the sign in %, so n is added before the second one: with 4 anchors, -1 becomes 3.
    auto anchor = [&](long i) { return anchors[size_t((i % long(n) + long(n)) % long(n))]; };
    // Each anchor's handles lie along the line from its previous to its next
    // neighbour, a third of the way to each.
    auto tangent = [&](size_t i) {
        Vec3 prev = (i == 0 && !closed) ? anchors[0] : anchor(long(i) - 1);
        Vec3 next = (i == n - 1 && !closed) ? anchors[n - 1] : anchor(long(i) + 1);
        return math::safeNormalize(next - prev);
    };
    size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        Vec3 a = anchors[s], b = anchor(long(s) + 1);
        // The handle length comes from this segment alone, so an anchor's two handles may differ
        // in length but share one line, which keeps the joint smooth.
        float d = glm::distance(a, b) / 3.0f;
        p.points_.push_back(a);
        p.points_.push_back(a + tangent(s) * d);
        p.points_.push_back(b - tangent((s + 1) % n) * d);
    }
    // Segments leave out their end anchor because the next one starts with it. Three anchors give
    // 7 points when open, and 9 when closed, where the last segment ends on the first point.
    if (!closed) p.points_.push_back(anchors[n - 1]);
    p.build();
    return p;
}

BezierPath BezierPath::fromControlPoints(const std::vector<Vec3>& points, bool closed) {
    BezierPath p;
    bool fits = closed ? (points.size() >= 6 && points.size() % 3 == 0)
                       : (points.size() >= 4 && (points.size() - 1) % 3 == 0);
    if (!fits) return p;
    p.points_ = points;
    p.closed_ = closed;
    p.build();
    return p;
}

size_t BezierPath::segmentCount() const {
    if (points_.size() < 3) return 0;
    return closed_ ? points_.size() / 3 : (points_.size() - 1) / 3;
}

Vec3 BezierPath::segmentPoint(size_t segment, float t) const {
    if (points_.empty()) return Vec3(0);
    size_t segs = segmentCount();
    if (segs == 0) return points_.front();
    segment = std::min(segment, segs - 1);
    size_t i = segment * 3;
    // The wrap matters for the last segment of a closed path: with 9 points, segment 2 starts at 6
    // and ends at 9 % 9 = 0.
    const Vec3& d = points_[(i + 3) % points_.size()];
    return cubic(points_[i], points_[i + 1], points_[i + 2], d, std::clamp(t, 0.0f, 1.0f));
}

// After the first sample, each segment adds exactly kSamplesPerSegment entries at even steps of t,
// to samples_ and cumulative_ alike. The distance queries depend on this layout to get from an
// entry back to its segment and t.
void BezierPath::build() {
    samples_.clear();
    cumulative_.clear();
    length_ = 0;
    if (points_.empty()) return;
    samples_.push_back(points_.front());
    cumulative_.push_back(0);
    size_t segs = segmentCount();
    for (size_t s = 0; s < segs; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            Vec3 p = segmentPoint(s, float(k) / float(kSamplesPerSegment));
            cumulative_.push_back(cumulative_.back() + glm::distance(samples_.back(), p));
            samples_.push_back(p);
        }
    length_ = cumulative_.back();
}

// The table is built again because a scale in m changes the lengths.
BezierPath BezierPath::transformed(const Mat4& m) const {
    BezierPath p = *this;
    for (Vec3& v : p.points_) v = Vec3(m * Vec4(v, 1));
    p.build();
    return p;
}

float BezierPath::mapDistance(float d, EndOfPath end) const {
    if (length_ <= 0 || !std::isfinite(d)) return 0;
    if (end == EndOfPath::Default) end = closed_ ? EndOfPath::Loop : EndOfPath::Stop;
    switch (end) {
        case EndOfPath::Loop: {
            // fmod keeps the sign of d: with length 10, -3 stays -3 and is lifted to 7. A distance
            // of exactly 10 gives 0, the start.
            float m = std::fmod(d, length_);
            if (m < 0) m += length_;
            return m;
        }
        case EndOfPath::Reverse: {
            // One trip there and back is twice the length. With length 10, 13 gives 7 and 23 gives
            // 3; a negative distance is mirrored, so -3 gives 3.
            float m = std::fmod(std::fabs(d), 2 * length_);
            return m > length_ ? 2 * length_ - m : m;
        }
        default: return std::clamp(d, 0.0f, length_);
    }
}

// Returns i so that d lies between entries i and i + 1; the clamp puts d at the full length into
// the last piece. Needs at least two entries, which the callers check first.
size_t BezierPath::pieceAt(float d) const {
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    size_t i = size_t(it - cumulative_.begin());
    return std::clamp<size_t>(i, 1, cumulative_.size() - 1) - 1;
}

Vec3 BezierPath::pointAtDistance(float distance, EndOfPath end) const {
    if (samples_.empty()) return Vec3(0);
    if (samples_.size() == 1) return samples_.front();
    float d = mapDistance(distance, end);
    size_t i = pieceAt(d);
    float a = cumulative_[i], b = cumulative_[i + 1];
    float f = b > a ? std::clamp((d - a) / (b - a), 0.0f, 1.0f) : 0.0f;
    size_t segment = i / kSamplesPerSegment;
    // Piece 70 with f = 0.5 is segment 1 at t = 6.5 / 64. The point is then taken from the curve
    // itself, not from the chord between samples.
    float t = (float(i % kSamplesPerSegment) + f) / float(kSamplesPerSegment);
    return segmentPoint(segment, t);
}

Vec3 BezierPath::directionAtDistance(float distance, EndOfPath end) const {
    // With no curve to follow, the answer is a fixed forward direction along +z.
    if (samples_.size() < 2) return {0, 0, 1};
    float d = mapDistance(distance, end);
    size_t i = pieceAt(d);
    float a = cumulative_[i], b = cumulative_[i + 1];
    float f = b > a ? std::clamp((d - a) / (b - a), 0.0f, 1.0f) : 0.0f;
    size_t segment = i / kSamplesPerSegment;
    float t = (float(i % kSamplesPerSegment) + f) / float(kSamplesPerSegment);
    size_t k = segment * 3;
    Vec3 dir = cubicDerivative(points_[k], points_[k + 1], points_[k + 2], points_[(k + 3) % points_.size()], t);
    // A handle sitting on its anchor gives no derivative there; use the chord.
    if (glm::length(dir) < 1e-6f) dir = samples_[i + 1] - samples_[i];
    return math::safeNormalize(dir);
}

}  // namespace eng
