#pragma once
// A scene's baked navigation tile and the queries on it. The desktop answers
// them with Detour; the page, which has no Detour, with our own reader of the
// same tile (NavMeshDataWeb.cpp over NavTileQuery). Everything above this
// class is the same in both builds.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// A polygon of the mesh; 0 is none.
using NavPoly = uint32_t;

struct NavCorner {
    Vec3 pos{0};
    bool end = false;  // the path's end point
};

class NavMeshData {
public:
    // The tile data made by dtCreateNavMeshData (a copy is kept); nullptr when it is not one.
    static std::unique_ptr<NavMeshData> fromTile(const std::vector<unsigned char>& tile);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // The walkable polygon nearest `center` within the box center ± halfExtents (0: none).
    NavPoly nearestPoly(const Vec3& center, const Vec3& halfExtents, Vec3* nearest) const;
    Vec3 closestPointOnPoly(NavPoly poly, const Vec3& pos) const;
    // False when `pos` is not above the polygon.
    bool polyHeight(NavPoly poly, const Vec3& pos, float& height) const;
    // Polygons from start to end, or toward the polygon nearest `end` (partial) when it is out of reach.
    bool findPath(NavPoly start, NavPoly end, const Vec3& startPos, const Vec3& endPos, std::vector<NavPoly>& path,
                  bool& partial, int maxPath) const;
    void straightPath(const Vec3& startPos, const Vec3& endPos, const std::vector<NavPoly>& path,
                      std::vector<NavCorner>& corners, int maxCorners) const;
    // Slides from `from` toward `to` along the surface; `visited` from `start` to the polygon it ends on.
    bool moveAlongSurface(NavPoly start, const Vec3& from, const Vec3& to, Vec3& result,
                          std::vector<NavPoly>& visited, int maxVisited) const;

private:
    struct Impl;
    explicit NavMeshData(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
