#pragma once
// Our own reader of one baked navigation tile (the bytes Detour's
// dtCreateNavMeshData writes, as shipped under content/navmesh) and the
// queries the game asks of it: the nearest polygon, the closest point and
// the height on a polygon, A* over polygon neighbours, the straight path
// through the portals (funnel), and sliding along the surface. The page has
// no Detour library; it answers as Detour does, which the desktop tests hold
// it to. Polygons are tile indices.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class NavTileQuery {
public:
    static constexpr int None = -1;
    static constexpr int MaxNodes = 4096;  // the A* search gives up beyond this many polygons

    struct Corner {
        Vec3 pos{0};
        bool end = false;  // the path's end point
    };

    // nullptr with `error` set when the bytes are not a whole tile of the known version.
    static std::unique_ptr<NavTileQuery> load(const unsigned char* data, size_t size, std::string& error);

    int polyCount() const { return int(polys_.size()); }
    float walkableClimb() const { return climb_; }
    // The tile's bounding box.
    Vec3 boundsMin() const { return bmin_; }
    Vec3 boundsMax() const { return bmax_; }

    // The walkable polygon nearest `center` among those whose bounds meet the
    // box center ± halfExtents; a point straight above a polygon and within
    // climbing height counts as on it. None when the box meets none.
    int findNearestPoly(const Vec3& center, const Vec3& halfExtents, Vec3* nearest) const;
    // The point on the polygon (at its surface height) nearest `pos`.
    Vec3 closestPointOnPoly(int poly, const Vec3& pos, bool* overPoly = nullptr) const;
    // `pos` itself when it lies inside the polygon seen from above, else the nearest point of its outline.
    Vec3 closestPointOnPolyBoundary(int poly, const Vec3& pos) const;
    // The surface height under `pos`; false when `pos` is not above the polygon.
    bool polyHeight(int poly, const Vec3& pos, float& height) const;

    // The polygons from `start` to `end` (at most maxPath, from the start).
    // When `end` cannot be reached the path leads to the polygon nearest to
    // it and `partial` is set. False on bad polygons.
    bool findPath(int start, int end, const Vec3& startPos, const Vec3& endPos, std::vector<int>& path,
                  bool& partial, size_t maxPath) const;
    // The corners of the shortest way through the path's portals, start and end included.
    void findStraightPath(const Vec3& startPos, const Vec3& endPos, const std::vector<int>& path,
                          std::vector<Corner>& corners, size_t maxCorners) const;
    // Moves from startPos toward endPos over the surface, stopping at walls;
    // `visited` gets the polygons crossed, from `start` to where it ended.
    bool moveAlongSurface(int start, const Vec3& startPos, const Vec3& endPos, Vec3& result,
                          std::vector<int>& visited, size_t maxVisited) const;

private:
    struct Poly {
        uint16_t verts[6];
        uint16_t neis[6];  // neighbour index + 1 per edge; 0 for a wall
        uint16_t flags;
        uint8_t vertCount;
        uint8_t type;
        uint32_t detailVertBase;
        uint32_t detailTriBase;
        uint8_t detailVertCount;
        uint8_t detailTriCount;
    };

    // A polygon's box in the tile's bounding-volume tree, quantised as Detour keeps it.
    struct Leaf {
        uint16_t bmin[3], bmax[3];
        int poly;
    };

    bool walkable(int poly) const;
    // The polygons whose boxes meet lo..hi, in the order Detour visits them.
    void polysInBox(const Vec3& lo, const Vec3& hi, std::vector<int>& out) const;
    bool validPoly(int poly) const { return poly >= 0 && poly < int(polys_.size()); }
    Vec3 detailVertex(const Poly& p, uint8_t index) const;
    int outline(const Poly& p, Vec3* out) const;
    Vec3 closestOnDetailEdges(const Poly& p, const Vec3& pos, bool onlyBoundary) const;
    // The shared edge of two neighbours as seen from `from`; false when they do not touch.
    bool portal(int from, int to, Vec3& left, Vec3& right) const;

    std::vector<Vec3> verts_;
    std::vector<Poly> polys_;
    std::vector<Vec3> detailVerts_;
    std::vector<uint8_t> detailTris_;  // three corners and the edge flags per triangle
    std::vector<Leaf> leaves_;
    float quantFactor_ = 0;
    float climb_ = 0;
    Vec3 bmin_{0}, bmax_{0};
};

}  // namespace eng
