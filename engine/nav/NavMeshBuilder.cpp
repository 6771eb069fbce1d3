/*
 * Turns loose triangles into a Detour tile and loads it as a NavMeshData. bake() asks the cache
 * first; without a tile that loads, it runs bakeTile(), stores the bytes under the key from the
 * lookup and loads them. bakeTile() is a chain of Recast stages, from height field through regions
 * and outlines to polygons, where each stage reads what earlier ones built, so their order is
 * fixed. A stage that fails sets `error` and ends the bake with an empty result.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <DetourAlloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nav/NavMeshCache.h"

namespace eng {

namespace {

constexpr int kMaxGridCells = 1024;  // per side; bigger scenes get coarser cells
// Detour's own limit for a polygon; dtCreateNavMeshData refuses a larger nvp.
constexpr int kVertsPerPoly = 6;

// Makes a Recast free function the deleter of a unique_ptr, so each early return in bakeTile()
// releases what was allocated up to then.
template <class T, void (*Free)(T*)> struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Corners are not shared: each gets a vertex of its own, whose index is the vertex count
    // before the insert. With 6 floats stored, the next corner becomes index 2.
    void add(const std::vector<Vec3>& corners) {
        for (const Vec3& v : corners) {
            tris.push_back(int(verts.size() / 3));
            verts.insert(verts.end(), {v.x, v.y, v.z});
        }
    }
};

}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::bake(const std::vector<Vec3>& walkable, const std::vector<Vec3>& blocking,
                                                  const NavMeshBuildSettings& s, std::string& error) {
    std::optional<NavMeshCache::Lookup> found = NavMeshCache::lookUp(walkable, blocking, s, error);
    if (!found) return nullptr;
    // A cached tile that does not load is no error: control falls through to a fresh bake, and
    // store() then replaces the entry.
    if (found->tile)
        if (auto out = NavMeshData::fromTile(*found->tile)) return out;
    std::vector<unsigned char> tile = bakeTile(walkable, blocking, s, error);
    if (tile.empty()) return nullptr;
    NavMeshCache::store(found->key, tile);
    auto out = NavMeshData::fromTile(tile);
    if (!out) error = "cannot load the navigation data";
    return out;
}

std::vector<unsigned char> NavMeshBuilder::bakeTile(const std::vector<Vec3>& walkable,
                                                    const std::vector<Vec3>& blocking, const NavMeshBuildSettings& s,
                                                    std::string& error) {
    // bake() never gets here with an empty list, because lookUp() stops it; this covers direct
    // calls of bakeTile().
    if (walkable.empty()) {
        error = "no walkable geometry";
        return {};
    }
    Soup soup;
    // Walkable triangles must go in first: only the first walkableTris triangles are offered for
    // marking below.
    soup.add(walkable);
    size_t walkableTris = walkable.size() / 3;
    soup.add(blocking);
    int nverts = int(soup.verts.size() / 3);
    int ntris = int(soup.tris.size() / 3);

    float bmin[3], bmax[3];
    rcCalcBounds(soup.verts.data(), nverts, bmin, bmax);
    // A margin of one unit on each side gives even a flat floor a box with some height: a floor at
    // y = 0 spans -1 to 1.
    for (int i = 0; i < 3; ++i) {
        bmin[i] -= 1.0f;
        bmax[i] += 1.0f;
    }
    float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    // An extent of 2048 forces cells of 2048 / 1024 = 2 units even if cellSize is 0.25; an extent
    // of 100 needs only about 0.1, so 0.25 stands.
    float cs = std::max(s.cellSize, extent / float(kMaxGridCells));
    float ch = s.cellHeight;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the agent is never taken as smaller or
    // more able than its settings say. With ch = 0.3, a height of 2.0 becomes 7 cells and a climb
    // of 0.4 becomes 1.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cs));
    cfg.maxEdgeLen = int(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas count cells, so their world size grows with cs: at 0.25, 8 cells cover 0.5 square
    // units.
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    // All triangles start as unwalkable, and the call below raises only walkable ones that are not
    // too steep. Blocking triangles keep RC_NULL_AREA but are still rasterised, so they take up
    // space.
    soup.areas.assign(size_t(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nverts, soup.tris.data(),
                            int(walkableTris), soup.areas.data());

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "cannot allocate the height field";
        return {};
    }
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), soup.areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "cannot rasterise the geometry";
        return {};
    }
    // This filter can make low steps walkable again, while the next two only take walkability
    // away, so they run after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Compact chf(rcAllocCompactHeightfield());
    // The || chain stops at the first failure and keeps the order: erosion shrinks the area before
    // regions are formed, and rcBuildRegions needs the distance field.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "cannot build walkable regions";
        return {};
    }
    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "cannot trace region outlines";
        return {};
    }
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "cannot build polygons";
        return {};
    }
    Detail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "cannot build the detail mesh";
        return {};
    }
    // Recast does not count an empty result as a failure. Without this test it would surface as
    // the packing error below, since Detour refuses a tile with no polygons.
    if (pmesh->npolys == 0) {
        error = "no walkable area is left once the agent's size is taken into account";
        return {};
    }
    // Detour's default query filter skips polygons whose flags are 0, so walkable ones need a set
    // bit to be found at all.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "cannot pack the navigation data (too many vertices?)";
        return {};
    }
    // The buffer comes from Detour's allocator and must go back through dtFree, so the bytes are
    // copied out first.
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);
    return tile;
}

}  // namespace eng
