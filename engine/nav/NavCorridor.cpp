/*
 * Keeps a position, a target and the list of polygons between them in step with each other. The
 * front of the list is the polygon under the position, and both the corner search and the next
 * move start from there. reset() sets all three, while setCorridor() leaves the position alone, so
 * the path it gets must begin at the polygon stood on.
 */
#include "engine/nav/NavCorridor.h"

#include <algorithm>

namespace eng {

namespace {
constexpr float kMinCornerDistance = 0.01f;
constexpr int kMaxVisited = 16;
}  // namespace

void NavCorridor::reset(NavPoly poly, const Vec3& pos) {
    path_.assign(1, poly);
    pos_ = target_ = pos;
}

void NavCorridor::setCorridor(const Vec3& target, const std::vector<NavPoly>& path) {
    target_ = target;
    // A path longer than maxPath_ loses its far end, and the target then lies beyond the last
    // polygon kept.
    path_.assign(path.begin(), path.begin() + std::min<long>(long(path.size()), maxPath_));
}

void NavCorridor::findCorners(const NavMeshData& nav, std::vector<NavCorner>& corners, int maxCorners) {
    nav.straightPath(pos_, target_, path_, corners, maxCorners);
    // A corner the agent already stands on is behind it.
    size_t drop = 0;
    // Only the leading corners go, and height is ignored. If all are underfoot, the result is
    // empty.
    while (drop < corners.size()) {
        Vec3 d = corners[drop].pos - pos_;
        if (d.x * d.x + d.z * d.z > kMinCornerDistance * kMinCornerDistance) break;
        ++drop;
    }
    corners.erase(corners.begin(), corners.begin() + long(drop));
}

bool NavCorridor::movePosition(const NavMeshData& nav, const Vec3& to) {
    Vec3 result;
    if (path_.empty() || !nav.moveAlongSurface(path_.front(), pos_, to, result, visited_, kMaxVisited)) return false;
    // The path now starts with the polygons crossed, back to the furthest
    // one it shared with them.
    int furthestPath = -1, furthestVisited = -1;
    for (int i = int(path_.size()) - 1; i >= 0 && furthestPath < 0; --i)
        for (int j = int(visited_.size()) - 1; j >= 0; --j)
            if (path_[size_t(i)] == visited_[size_t(j)]) {
                furthestPath = i;
                furthestVisited = j;
            }
    // Path A B C D with A B C visited becomes C D. A sidestep from A into X on path A B C becomes
    // X A B C, so the front is again the polygon stood on.
    if (furthestPath >= 0) {
        merged_.clear();
        for (int i = int(visited_.size()) - 1; i >= furthestVisited; --i) merged_.push_back(visited_[size_t(i)]);
        merged_.insert(merged_.end(), path_.begin() + furthestPath + 1, path_.end());
        // The far end is cut, since the next moves need the near polygons.
        if (int(merged_.size()) > maxPath_) merged_.resize(size_t(maxPath_));
        path_.swap(merged_);
    }
    // Stay on top of the surface.
    float h = pos_.y;
    // h starts as the old height, which stays if polyHeight leaves it untouched.
    nav.polyHeight(path_.front(), result, h);
    result.y = h;
    pos_ = result;
    return true;
}

}  // namespace eng
