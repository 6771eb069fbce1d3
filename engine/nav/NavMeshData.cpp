/*
 * Holds one Detour tile with its query object and offers path queries in engine types. fromTile()
 * builds both; callers then take a polygon from nearestPoly(), get a chain of polygons from
 * findPath() and turn it into corners with straightPath(), while moveAlongSurface() handles small
 * steps. The queries share one dtNavMeshQuery, which keeps search state, so one instance must not
 * be queried from two threads at once, though the methods are const.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

namespace eng {

// Arrays of NavPoly are passed to Detour as arrays of dtPolyRef, so a Detour built with another
// reference width has to stop the build here.
static_assert(sizeof(NavPoly) == sizeof(dtPolyRef));

namespace {
// Size of the search's node pool; a search that uses it up ends with a partial path.
constexpr int kQueryNodes = 4096;
constexpr int kMaxCorners = 256;
}  // namespace

struct NavMeshData::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // The query points into the mesh, so it goes first. Both calls accept null, which lets
    // fromTile() drop a half-built Impl.
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

NavMeshData::NavMeshData(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::fromTile(const std::vector<unsigned char>& tile) {
    if (tile.empty()) return nullptr;
    auto impl = std::make_unique<Impl>();
    // Detour keeps the tile and frees it with dtFree: hand it a copy of ours.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, tile.data(), tile.size());
    impl->mesh = dtAllocNavMesh();
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, int(tile.size()), DT_TILE_FREE_DATA))) {
        if (!impl->mesh) dtFree(data);
        return nullptr;
    }
    impl->query = dtAllocNavMeshQuery();
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, kQueryNodes))) return nullptr;
    return std::unique_ptr<NavMeshData>(new NavMeshData(std::move(impl)));
}

NavPoly NavMeshData::nearestPoly(const Vec3& center, const Vec3& halfExtents, Vec3* nearest) const {
    dtPolyRef ref = 0;
    float pt[3];
    // Detour reports success even when the box holds no polygon, leaving ref at 0, so both are
    // tested. `nearest` is untouched when 0 is returned.
    if (dtStatusFailed(impl_->query->findNearestPoly(&center.x, &halfExtents.x, &impl_->filter, &ref, pt)) || !ref)
        return 0;
    if (nearest) *nearest = Vec3(pt[0], pt[1], pt[2]);
    return ref;
}

Vec3 NavMeshData::closestPointOnPoly(NavPoly poly, const Vec3& pos) const {
    // Starting from pos means an invalid polygon gives the position back unchanged.
    Vec3 out = pos;
    impl_->query->closestPointOnPoly(poly, &pos.x, &out.x, nullptr);
    return out;
}

// Fails when pos lies outside the polygon seen from above; `height` counts only if this returns
// true.
bool NavMeshData::polyHeight(NavPoly poly, const Vec3& pos, float& height) const {
    return dtStatusSucceed(impl_->query->getPolyHeight(poly, &pos.x, &height));
}

bool NavMeshData::findPath(NavPoly start, NavPoly end, const Vec3& startPos, const Vec3& endPos,
                           std::vector<NavPoly>& path, bool& partial, int maxPath) const {
    path.assign(size_t(std::max(maxPath, 1)), 0);
    int n = 0;
    dtStatus st = impl_->query->findPath(start, end, &startPos.x, &endPos.x, &impl_->filter, path.data(), &n, maxPath);
    path.resize(size_t(dtStatusFailed(st) ? 0 : n));
    // A path cut short by maxPath is partial too: if the end is polygon 9 and the path stops at 7,
    // the last entry gives it away. Partial paths still return true.
    partial = !path.empty() && (dtStatusDetail(st, DT_PARTIAL_RESULT) || path.back() != end);
    return !path.empty();
}

void NavMeshData::straightPath(const Vec3& startPos, const Vec3& endPos, const std::vector<NavPoly>& path,
                               std::vector<NavCorner>& corners, int maxCorners) const {
    corners.clear();
    // Keeps Detour within the stack buffers below: a request for 1000 corners becomes 256.
    maxCorners = std::min(maxCorners, kMaxCorners);
    if (path.empty() || maxCorners <= 0) return;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int n = 0;
    impl_->query->findStraightPath(&startPos.x, &endPos.x, path.data(), int(path.size()), verts, flags, nullptr, &n,
                                   maxCorners);
    // If the corners were cut off by the limit, none carries the end flag, so a caller can tell a
    // cut list from a finished one.
    for (int i = 0; i < n; ++i)
        corners.push_back({Vec3(verts[size_t(i) * 3], verts[size_t(i) * 3 + 1], verts[size_t(i) * 3 + 2]),
                           (flags[size_t(i)] & DT_STRAIGHTPATH_END) != 0});
}

// Slides along walls instead of crossing them. The height of `result` is not fitted to the
// surface; polyHeight() gives that. `visited` lists the polygons crossed, beginning with `start`,
// and is empty on failure.
bool NavMeshData::moveAlongSurface(NavPoly start, const Vec3& from, const Vec3& to, Vec3& result,
                                   std::vector<NavPoly>& visited, int maxVisited) const {
    visited.assign(size_t(std::max(maxVisited, 1)), 0);
    int n = 0;
    dtStatus st = impl_->query->moveAlongSurface(start, &from.x, &to.x, &impl_->filter, &result.x, visited.data(), &n,
                                                 maxVisited);
    visited.resize(size_t(dtStatusFailed(st) ? 0 : n));
    return dtStatusSucceed(st);
}

}  // namespace eng
