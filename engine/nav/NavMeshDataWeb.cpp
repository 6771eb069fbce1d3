/*
 * Adapts the NavPoly interface to NavTileQuery, whose polygons are plain indexes counted from 0.
 * Each query turns its polygon arguments into indexes, lets the reader answer, and turns the
 * polygons of the answer back into NavPolys. An object comes out of fromTile, which returns one
 * only after its tile has loaded, so the queries use the tile pointer without checking it.
 */
#include "engine/nav/NavMeshData.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/nav/NavTileQuery.h"

// The page reads the shipped tile itself; polygon n of the tile is NavPoly n + 1.

namespace eng {

namespace {
// NavPoly 0 becomes -1, which is no polygon's index; NavPoly 5 becomes 4, and poly() turns that
// back into 5.
int index(NavPoly p) { return int(p) - 1; }
NavPoly poly(int index) { return index < 0 ? 0 : NavPoly(index + 1); }
}  // namespace

struct NavMeshData::Impl {
    std::unique_ptr<NavTileQuery> tile;
};

NavMeshData::NavMeshData(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::fromTile(const std::vector<unsigned char>& tile) {
    auto impl = std::make_unique<Impl>();
    std::string error;
    impl->tile = NavTileQuery::load(tile.data(), tile.size(), error);
    if (!impl->tile) {
        Debug::log("NavMesh: " + error);
        return nullptr;
    }
    return std::unique_ptr<NavMeshData>(new NavMeshData(std::move(impl)));
}

NavPoly NavMeshData::nearestPoly(const Vec3& center, const Vec3& halfExtents, Vec3* nearest) const {
    return poly(impl_->tile->findNearestPoly(center, halfExtents, nearest));
}

Vec3 NavMeshData::closestPointOnPoly(NavPoly p, const Vec3& pos) const {
    return impl_->tile->closestPointOnPoly(index(p), pos);
}

bool NavMeshData::polyHeight(NavPoly p, const Vec3& pos, float& height) const {
    return impl_->tile->polyHeight(index(p), pos, height);
}

bool NavMeshData::findPath(NavPoly start, NavPoly end, const Vec3& startPos, const Vec3& endPos,
                           std::vector<NavPoly>& path, bool& partial, int maxPath) const {
    std::vector<int> polys;
    path.clear();
    // A negative limit would become a huge size_t, so it is raised to 0 first, and with 0 the
    // reader reports no path.
    if (!impl_->tile->findPath(index(start), index(end), startPos, endPos, polys, partial, size_t(std::max(maxPath, 0))))
        return false;
    for (int i : polys) path.push_back(poly(i));
    return !path.empty();
}

void NavMeshData::straightPath(const Vec3& startPos, const Vec3& endPos, const std::vector<NavPoly>& path,
                               std::vector<NavCorner>& corners, int maxCorners) const {
    std::vector<int> polys;
    for (NavPoly p : path) polys.push_back(index(p));
    std::vector<NavTileQuery::Corner> found;
    impl_->tile->findStraightPath(startPos, endPos, polys, found, size_t(std::max(maxCorners, 0)));
    corners.clear();
    for (const NavTileQuery::Corner& c : found) corners.push_back({c.pos, c.end});
}

bool NavMeshData::moveAlongSurface(NavPoly start, const Vec3& from, const Vec3& to, Vec3& result,
                                   std::vector<NavPoly>& visited, int maxVisited) const {
    std::vector<int> polys;
    // When `start` is no walkable polygon, this fails with `result` set to `from` and no polygons
    // visited.
    bool ok = impl_->tile->moveAlongSurface(index(start), from, to, result, polys, size_t(std::max(maxVisited, 0)));
    visited.clear();
    for (int i : polys) visited.push_back(poly(i));
    return ok;
}

}  // namespace eng
