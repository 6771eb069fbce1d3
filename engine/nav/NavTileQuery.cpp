/*
 * Reads a Detour navigation tile and answers nearest-point, path and movement queries on that
 * single tile. load() copies the parts it needs out of the byte block and checks the indexes in
 * them, so the queries can follow corners, neighbours and detail triangles without checking again.
 * findNearestPoly yields the polygons findPath starts from, and findPath's list goes to
 * findStraightPath, which reduces it to corners; moveAlongSurface does its own small search from a
 * known polygon. A polygon is named by its index in polys_, but the neighbour numbers stored in it
 * are one higher, with 0 for no neighbour. Containment and edge distances are measured in x and z.
 */
#include "engine/nav/NavTileQuery.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <queue>

namespace eng {

namespace {

// The tile as Detour lays it out: a header, then each part padded to four bytes.
constexpr int32_t kMagic = 'D' << 24 | 'N' << 16 | 'A' << 8 | 'V';
constexpr int32_t kVersion = 7;
// Marks a neighbour number that refers to the side of another tile instead of a polygon of this
// one. With a single tile there is nothing behind it: findPath skips such an edge and
// moveAlongSurface treats it as a wall.
constexpr uint16_t kExternalLink = 0x8000;
constexpr uint8_t kOffMeshType = 1;
constexpr uint8_t kBoundaryEdge = 0x01;
constexpr float kHeuristicScale = 0.999f;  // keeps A* from overestimating
// How many polygons moveAlongSurface may have waiting at once; kMoveNodes caps all it takes in
// during one move, the start included.
constexpr size_t kMoveStack = 48;
constexpr size_t kMoveNodes = 64;

// Filled by memcpy from the tile, so the order and size of the members are the file format; the
// size asserts stop the build when they drift.
struct RawHeader {
    int32_t magic, version, x, y, layer;
    uint32_t userId;
    int32_t polyCount, vertCount, maxLinkCount, detailMeshCount, detailVertCount, detailTriCount, bvNodeCount,
        offMeshConCount, offMeshBase;
    float walkableHeight, walkableRadius, walkableClimb;
    float bmin[3], bmax[3];
    float bvQuantFactor;
};
static_assert(sizeof(RawHeader) == 100);

struct RawPoly {
    uint32_t firstLink;
    uint16_t verts[6];
    uint16_t neis[6];
    uint16_t flags;
    uint8_t vertCount;
    uint8_t areaAndType;
};
static_assert(sizeof(RawPoly) == 32);

// The members take 10 bytes and alignment pads them to 12, which is also the step from one entry
// to the next in the tile.
struct RawDetail {
    uint32_t vertBase;
    uint32_t triBase;
    uint8_t vertCount;
    uint8_t triCount;
};
static_assert(sizeof(RawDetail) == 12);

// Links are not read, since neighbours come from RawPoly::neis; their size is needed to find the
// parts that follow them.
constexpr size_t kLinkBytes = 12;        // a 32-bit polygon reference, next, edge, side, bmin, bmax
constexpr size_t kBvNodeBytes = 16;      // six quantised bounds and an index (negative: inner node)
constexpr size_t kOffMeshBytes = 36;     // two end points, radius, polygon, flags, side, user id

// Rounds up to a multiple of four: 10 gives 12, and 12 stays 12.
size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

Vec3 readVec(const unsigned char* p) {
    float f[3];
    std::memcpy(f, p, sizeof f);
    return {f[0], f[1], f[2]};
}

// Squared x/z distance from pt to the segment p-q, with t the place of the nearest point along it.
// For p (0,0), q (4,0) and pt (1,3) in x/z, t = 4/16 = 0.25 and the result is 9. A segment of no
// length leaves t at 0 and measures to p.
float distPtSegSqr2D(const Vec3& pt, const Vec3& p, const Vec3& q, float& t) {
    float pqx = q.x - p.x, pqz = q.z - p.z;
    float dx = pt.x - p.x, dz = pt.z - p.z;
    float d = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    if (d > 0) t /= d;
    t = std::clamp(t, 0.0f, 1.0f);
    dx = p.x + t * pqx - pt.x;
    dz = p.z + t * pqz - pt.z;
    return dx * dx + dz * dz;
}

// Counts the edges crossed by a ray from pt toward +x; an odd count means inside. The two z
// comparisons treat an edge as half open, so a corner shared by two edges isn't counted twice, and
// they keep level edges away from the division.
bool pointInPolygon(const Vec3& pt, const Vec3* v, int n) {
    bool c = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vec3& vi = v[i];
        const Vec3& vj = v[j];
        if (((vi.z > pt.z) != (vj.z > pt.z)) && (pt.x < (vj.x - vi.x) * (pt.z - vi.z) / (vj.z - vi.z) + vi.x)) c = !c;
    }
    return c;
}

// Solves for p in the triangle's x/z plane, keeping u and v scaled by denom so that the inside
// test needs no division. The sign flip makes it work for either winding. With a (0,0,0), b
// (4,4,0), c (0,0,4) and p at x = z = 1, denom is 16 and u = v = 4 after the flip, so h = 4*4/16 =
// 1. A triangle with no area seen from above is refused, and h is written on success alone.
bool heightOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, float& h) {
    Vec3 v0 = c - a, v1 = b - a, v2 = p - a;
    float denom = v0.x * v1.z - v0.z * v1.x;
    if (std::fabs(denom) < 1e-6f) return false;
    float u = v1.z * v2.x - v1.x * v2.z;
    float v = v0.x * v2.z - v0.z * v2.x;
    if (denom < 0) {
        denom = -denom;
        u = -u;
        v = -v;
    }
    if (u >= 0.0f && v >= 0.0f && (u + v) <= denom) {
        h = a.y + (v0.y * u + v1.y * v) / denom;
        return true;
    }
    return false;
}

// Twice the signed x/z area; the sign tells on which side of the line a-b the point c lies.
// Looking along +z, a point toward +x is positive. The funnel in findStraightPath rests on this
// sign.
float triArea2D(const Vec3& a, const Vec3& b, const Vec3& c) {
    return (c.x - a.x) * (b.z - a.z) - (b.x - a.x) * (c.z - a.z);
}

bool samePoint(const Vec3& a, const Vec3& b) {
    constexpr float eps = 1.0f / 16384.0f;
    Vec3 d = a - b;
    return glm::dot(d, d) < eps * eps;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

}  // namespace

std::unique_ptr<NavTileQuery> NavTileQuery::load(const unsigned char* data, size_t size, std::string& error) {
    RawHeader h;
    if (!data || size < sizeof h) {
        error = "the navigation tile is shorter than its header";
        return nullptr;
    }
    std::memcpy(&h, data, sizeof h);
    if (h.magic != kMagic || h.version != kVersion) {
        error = "not a navigation tile of version " + std::to_string(kVersion);
        return nullptr;
    }
    // The cap of 2^24 per count keeps the offset sums below from wrapping even where size_t has 32
    // bits: the parts take 136 bytes per unit of count together, about 2.28 billion bytes at most.
    const int32_t counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                              h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    for (int32_t c : counts)
        if (c < 0 || c > (1 << 24)) {
            error = "the navigation tile's counts are out of range";
            return nullptr;
        }
    if (h.detailMeshCount != h.polyCount) {
        error = "the navigation tile has no detail mesh for each polygon";
        return nullptr;
    }
    const size_t vertsAt = align4(sizeof h);
    const size_t polysAt = vertsAt + align4(12 * size_t(h.vertCount));
    const size_t linksAt = polysAt + align4(sizeof(RawPoly) * size_t(h.polyCount));
    const size_t detailAt = linksAt + align4(kLinkBytes * size_t(h.maxLinkCount));
    const size_t detailVertsAt = detailAt + align4(sizeof(RawDetail) * size_t(h.detailMeshCount));
    const size_t detailTrisAt = detailVertsAt + align4(12 * size_t(h.detailVertCount));
    const size_t bvAt = detailTrisAt + align4(4 * size_t(h.detailTriCount));
    const size_t offMeshAt = bvAt + align4(kBvNodeBytes * size_t(h.bvNodeCount));
    const size_t end = offMeshAt + align4(kOffMeshBytes * size_t(h.offMeshConCount));
    if (end > size) {
        error = "the navigation tile is cut short";
        return nullptr;
    }

    std::unique_ptr<NavTileQuery> q(new NavTileQuery());
    q->climb_ = h.walkableClimb;
    q->bmin_ = Vec3(h.bmin[0], h.bmin[1], h.bmin[2]);
    q->bmax_ = Vec3(h.bmax[0], h.bmax[1], h.bmax[2]);
    q->verts_.reserve(size_t(h.vertCount));
    for (int32_t i = 0; i < h.vertCount; ++i) q->verts_.push_back(readVec(data + vertsAt + 12 * size_t(i)));
    q->detailVerts_.reserve(size_t(h.detailVertCount));
    for (int32_t i = 0; i < h.detailVertCount; ++i)
        q->detailVerts_.push_back(readVec(data + detailVertsAt + 12 * size_t(i)));
    q->detailTris_.assign(data + detailTrisAt, data + detailTrisAt + 4 * size_t(h.detailTriCount));

    // The tree is flattened to its leaves, which polysInBox scans in stored order; the inner nodes
    // serve no purpose then.
    q->quantFactor_ = h.bvQuantFactor;
    for (int32_t i = 0; i < h.bvNodeCount; ++i) {
        Leaf leaf;
        std::memcpy(&leaf, data + bvAt + kBvNodeBytes * size_t(i), kBvNodeBytes);
        if (leaf.poly < 0) continue;  // an inner node: its leaves follow
        if (leaf.poly >= h.polyCount) {
            error = "the navigation tile's bounding volumes name a polygon it lacks";
            return nullptr;
        }
        static_assert(sizeof leaf == kBvNodeBytes);
        q->leaves_.push_back(leaf);
    }

    q->polys_.resize(size_t(h.polyCount));
    for (int32_t i = 0; i < h.polyCount; ++i) {
        RawPoly r;
        RawDetail d;
        std::memcpy(&r, data + polysAt + sizeof r * size_t(i), sizeof r);
        std::memcpy(&d, data + detailAt + sizeof d * size_t(i), sizeof d);
        Poly& p = q->polys_[size_t(i)];
        std::memcpy(p.verts, r.verts, sizeof p.verts);
        std::memcpy(p.neis, r.neis, sizeof p.neis);
        p.flags = r.flags;
        p.vertCount = r.vertCount;
        // The top two bits hold the type and the low six the area, which is dropped here: 0x43
        // gives type 1.
        p.type = r.areaAndType >> 6;
        p.detailVertBase = d.vertBase;
        p.detailTriBase = d.triBase;
        p.detailVertCount = d.vertCount;
        p.detailTriCount = d.triCount;
        // Three to six corners is what the fixed arrays of six in the queries rely on. The detail
        // ranges have to be proven before the loop over detail triangles below reads from them,
        // which is why `ok` guards that loop.
        bool ok = p.vertCount >= 3 && p.vertCount <= 6 &&
                  size_t(d.vertBase) + d.vertCount <= size_t(h.detailVertCount) &&
                  size_t(d.triBase) + d.triCount <= size_t(h.detailTriCount);
        for (int k = 0; ok && k < p.vertCount; ++k) {
            ok = p.verts[k] < h.vertCount;
            uint16_t n = p.neis[k];
            // Neighbour numbers start at 1, so a number equal to polyCount is still the last
            // polygon.
            if (!(n & kExternalLink)) ok = ok && n <= h.polyCount;
        }
        for (uint32_t t = 0; ok && t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k) ok = ok && q->detailTris_[4 * (d.triBase + t) + k] < p.vertCount + d.vertCount;
        if (!ok) {
            error = "polygon " + std::to_string(i) + " of the navigation tile points outside it";
            return nullptr;
        }
    }
    return q;
}

// Flags of 0 close a polygon to every search. The index isn't checked here, so callers must pass a
// valid one.
bool NavTileQuery::walkable(int poly) const {
    const Poly& p = polys_[size_t(poly)];
    return p.flags != 0 && p.type != kOffMeshType;
}

// Detail triangles number the polygon's own corners first and its extra vertices after them: with
// 4 corners, index 3 is the last corner and index 5 is detailVerts_[detailVertBase + 1].
Vec3 NavTileQuery::detailVertex(const Poly& p, uint8_t index) const {
    return index < p.vertCount ? verts_[p.verts[index]] : detailVerts_[p.detailVertBase + (index - p.vertCount)];
}

int NavTileQuery::outline(const Poly& p, Vec3* out) const {
    for (int i = 0; i < p.vertCount; ++i) out[i] = verts_[p.verts[i]];
    return p.vertCount;
}

// Goes through the edges of the polygon's detail triangles and returns the point nearest to pos in
// x/z, with its height taken along that edge. With onlyBoundary, edges inside the polygon are
// passed over. If no edge qualifies, the first corner is returned.
Vec3 NavTileQuery::closestOnDetailEdges(const Poly& p, const Vec3& pos, bool onlyBoundary) const {
    constexpr int anyBoundary = kBoundaryEdge | kBoundaryEdge << 2 | kBoundaryEdge << 4;
    float best = FLT_MAX, bestT = 0;
    Vec3 from = verts_[p.verts[0]], to = from;
    for (int i = 0; i < p.detailTriCount; ++i) {
        const uint8_t* t = &detailTris_[4 * (p.detailTriBase + i)];
        if (onlyBoundary && (t[3] & anyBoundary) == 0) continue;
        Vec3 v[3] = {detailVertex(p, t[0]), detailVertex(p, t[1]), detailVertex(p, t[2])};
        for (int k = 0, j = 2; k < 3; j = k++) {
            // The fourth byte of a triangle holds two bits per edge, edge j running from corner j
            // to the next. A byte of 0x10 shifted right by 4 gives 1, so the edge from corner 2
            // back to corner 0 is on the boundary.
            bool boundary = ((t[3] >> (j * 2)) & 0x3) & kBoundaryEdge;
            // Inner edges are seen twice (once from each side); take them once.
            if (!boundary && (onlyBoundary || t[j] < t[k])) continue;
            float s;
            float d = distPtSegSqr2D(pos, v[j], v[k], s);
            if (d < best) {
                best = d;
                bestT = s;
                from = v[j];
                to = v[k];
            }
        }
    }
    return lerp(from, to, bestT);
}

// Tests x and z alone, so pos may be at any height over or under the polygon. `height` is
// untouched on false, which closestPointOnPoly relies on when it passes out.y.
bool NavTileQuery::polyHeight(int poly, const Vec3& pos, float& height) const {
    if (!validPoly(poly)) return false;
    const Poly& p = polys_[size_t(poly)];
    if (p.type == kOffMeshType) return false;
    Vec3 v[6];
    int n = outline(p, v);
    if (!pointInPolygon(pos, v, n)) return false;
    for (int j = 0; j < p.detailTriCount; ++j) {
        const uint8_t* t = &detailTris_[4 * (p.detailTriBase + j)];
        if (heightOnTriangle(pos, detailVertex(p, t[0]), detailVertex(p, t[1]), detailVertex(p, t[2]), height))
            return true;
    }
    // On an edge between triangles (rounding): the nearest edge's height.
    height = closestOnDetailEdges(p, pos, false).y;
    return true;
}

// Over the polygon, this keeps x and z and drops pos onto the detail surface. Beside it, the
// nearest point must lie on the outline, so boundary edges are enough. An invalid index gives pos
// back, with overPoly false.
Vec3 NavTileQuery::closestPointOnPoly(int poly, const Vec3& pos, bool* overPoly) const {
    Vec3 out = pos;
    if (polyHeight(poly, pos, out.y)) {
        if (overPoly) *overPoly = true;
        return out;
    }
    if (overPoly) *overPoly = false;
    if (!validPoly(poly)) return pos;
    return closestOnDetailEdges(polys_[size_t(poly)], pos, true);
}

// A point inside the outline comes back unchanged, height included. Otherwise dist[j] and along[j]
// describe the edge from corner j to the next, and the height is interpolated between those two
// corners, not read from the detail triangles.
Vec3 NavTileQuery::closestPointOnPolyBoundary(int poly, const Vec3& pos) const {
    if (!validPoly(poly)) return pos;
    const Poly& p = polys_[size_t(poly)];
    Vec3 v[6];
    int n = outline(p, v);
    float dist[6], along[6];
    for (int i = 0, j = n - 1; i < n; j = i++) dist[j] = distPtSegSqr2D(pos, v[j], v[i], along[j]);
    if (pointInPolygon(pos, v, n)) return pos;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (dist[i] < dist[best]) best = i;
    return lerp(v[best], v[(best + 1) % n], along[best]);
}

void NavTileQuery::polysInBox(const Vec3& lo, const Vec3& hi, std::vector<int>& out) const {
    out.clear();
    // The box must meet the tile's cell of the grid (the tile spans its cell).
    const Vec3 size = bmax_ - bmin_;
    // On a tile 10 wide starting at 0, a box from x = 12 falls in cell 1 and one ending at x = -1
    // in cell -1; both are turned away. Without this test the clamping below would squeeze such a
    // box onto the tile's rim and match the polygons there.
    auto cell = [](float v, float origin, float width) { return int(std::floor((v - origin) / width)); };
    if (size.x > 0 && size.z > 0 &&
        (cell(lo.x, bmin_.x, size.x) > 0 || cell(hi.x, bmin_.x, size.x) < 0 || cell(lo.z, bmin_.z, size.z) > 0 ||
         cell(hi.z, bmin_.z, size.z) < 0))
        return;
    if (leaves_.empty()) {
        // No tree: the polygons' own corners bound them.
        for (int i = 0; i < polyCount(); ++i) {
            const Poly& p = polys_[size_t(i)];
            Vec3 a = verts_[p.verts[0]], b = a;
            for (int k = 1; k < p.vertCount; ++k) {
                a = glm::min(a, verts_[p.verts[k]]);
                b = glm::max(b, verts_[p.verts[k]]);
            }
            if (!(lo.x > b.x || hi.x < a.x || lo.y > b.y || hi.y < a.y || lo.z > b.z || hi.z < a.z)) out.push_back(i);
        }
        return;
    }
    // The box clamped to the tile and quantised outward, as the tree's boxes are.
    uint16_t qlo[3], qhi[3];
    // The low end is rounded down to an even number and the high end up to an odd one, so a
    // polygon just touching the box isn't lost to rounding. With a factor of 2 and both ends 1.7
    // from bmin, 3.4 becomes 2 on the low side and 4.4 becomes 5 on the high side.
    for (int k = 0; k < 3; ++k) {
        float a = std::clamp(lo[k], bmin_[k], bmax_[k]) - bmin_[k];
        float b = std::clamp(hi[k], bmin_[k], bmax_[k]) - bmin_[k];
        qlo[k] = uint16_t(uint16_t(quantFactor_ * a) & 0xfffe);
        qhi[k] = uint16_t(uint16_t(quantFactor_ * b + 1) | 1);
    }
    for (const Leaf& leaf : leaves_) {
        bool meets = true;
        for (int k = 0; k < 3; ++k) meets = meets && !(qlo[k] > leaf.bmax[k] || qhi[k] < leaf.bmin[k]);
        if (meets) out.push_back(leaf.poly);
    }
}

// Scores each walkable polygon that meets the box by squared distance and keeps the lowest.
// `nearest` is left alone when there is none. The candidate list is kept per thread to reuse its
// memory, and polysInBox empties it on each call.
int NavTileQuery::findNearestPoly(const Vec3& center, const Vec3& halfExtents, Vec3* nearest) const {
    thread_local std::vector<int> candidates;
    polysInBox(center - halfExtents, center + halfExtents, candidates);
    int best = None;
    float bestDist = FLT_MAX;
    Vec3 bestPoint = center;
    for (int i : candidates) {
        if (!walkable(i)) continue;
        bool over = false;
        Vec3 c = closestPointOnPoly(i, center, &over);
        Vec3 diff = center - c;
        float d;
        if (over) {
            // Straight above the polygon within climbing height: as good as on it.
            d = std::fabs(diff.y) - climb_;
            // With a climb of 0.9, a point 0.5 above scores 0 and one 2.9 above scores 2 * 2 = 4,
            // on the same squared scale as the other branch.
            d = d > 0 ? d * d : 0;
        } else {
            d = glm::dot(diff, diff);
        }
        // Strictly less, so among equal scores the first candidate stays. Two floors that are both
        // within climbing height tie at 0 this way.
        if (d < bestDist) {
            bestDist = d;
            best = i;
            bestPoint = c;
        }
    }
    if (nearest && best != None) *nearest = bestPoint;
    return best;
}

// Finds the edge of `from` that leads to `to`; left and right follow the order of from's corners.
// Both stay unset on false, for polygons that don't touch or are invalid.
bool NavTileQuery::portal(int from, int to, Vec3& left, Vec3& right) const {
    if (!validPoly(from) || !validPoly(to)) return false;
    const Poly& p = polys_[size_t(from)];
    for (int e = 0; e < p.vertCount; ++e)
        if (!(p.neis[e] & kExternalLink) && p.neis[e] == to + 1) {
            left = verts_[p.verts[e]];
            right = verts_[p.verts[(e + 1) % p.vertCount]];
            return true;
        }
    return false;
}

// A* over the polygons, where a step costs the distance between the midpoints of the edges
// crossed. If the goal can't be reached, the path leads to the polygon whose entry point came
// nearest to endPos, and `partial` is set. False means bad arguments.
bool NavTileQuery::findPath(int start, int end, const Vec3& startPos, const Vec3& endPos, std::vector<int>& path,
                            bool& partial, size_t maxPath) const {
    path.clear();
    partial = false;
    if (!validPoly(start) || !validPoly(end) || !walkable(start) || !walkable(end) || maxPath == 0) return false;
    if (start == end) {
        path.push_back(start);
        return true;
    }
    enum : uint8_t { Unseen = 0, Open = 1, Closed = 2 };
    struct Node {
        Vec3 pos{0};
        float cost = 0, total = 0;
        int parent = None;
        uint8_t state = Unseen;
        bool placed = false;
    };
    // One slot per polygon, never resized during the search, so the references `first`, `best` and
    // `n` stay good.
    std::vector<Node> nodes(polys_.size());
    using Entry = std::pair<float, int>;  // total, polygon; stale entries are skipped when popped
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    int used = 1;
    Node& first = nodes[size_t(start)];
    first.pos = startPos;
    first.total = glm::distance(startPos, endPos) * kHeuristicScale;
    first.state = Open;
    first.placed = true;
    open.emplace(first.total, start);
    int lastBest = start;
    float lastBestHeuristic = first.total;

    while (!open.empty()) {
        auto [total, cur] = open.top();
        open.pop();
        Node& best = nodes[size_t(cur)];
        // An improved polygon is queued again instead of having its old entry moved. Queued at 9
        // and then at 7, it closes on the 7, and the 9 is dropped when it comes up.
        if (best.state != Open || total != best.total) continue;
        best.state = Closed;
        if (cur == end) {
            lastBest = cur;
            break;
        }
        const Poly& p = polys_[size_t(cur)];
        for (int e = 0; e < p.vertCount; ++e) {
            uint16_t link = p.neis[e];
            if (!link || (link & kExternalLink)) continue;
            int next = link - 1;
            if (next == best.parent || !walkable(next)) continue;
            Node& n = nodes[size_t(next)];
            // A polygon's position is fixed the first time it is reached, at the middle of the
            // edge crossed then, and it stays there when a cheaper way in is found later. Once
            // MaxNodes polygons are placed, new ones are ignored but the placed ones can still
            // improve.
            if (!n.placed) {
                if (used >= MaxNodes) continue;
                ++used;
                Vec3 l, r;
                portal(cur, next, l, r);
                n.pos = (l + r) * 0.5f;
                n.placed = true;
            }
            float cost, heuristic;
            if (next == end) {
                // The last leg to endPos is added here, so the goal's total is its full cost: 5 so
                // far, 2 to the edge's midpoint and 3 on to the goal make 10.
                cost = best.cost + glm::distance(best.pos, n.pos) + glm::distance(n.pos, endPos);
                heuristic = 0;
            } else {
                cost = best.cost + glm::distance(best.pos, n.pos);
                heuristic = glm::distance(n.pos, endPos) * kHeuristicScale;
            }
            float t = cost + heuristic;
            // A closed polygon passes too when the new total is lower, and is then opened again.
            if (n.state != Unseen && t >= n.total) continue;
            n.parent = cur;
            n.cost = cost;
            n.total = t;
            n.state = Open;
            open.emplace(t, next);
            if (heuristic < lastBestHeuristic) {
                lastBestHeuristic = heuristic;
                lastBest = next;
            }
        }
    }
    for (int n = lastBest; n != None; n = nodes[size_t(n)].parent) path.push_back(n);
    std::reverse(path.begin(), path.end());
    // A path that is too long loses its far end. `partial` doesn't report this: it tells whether
    // the search reached `end`.
    if (path.size() > maxPath) path.resize(maxPath);
    partial = lastBest != end;
    return true;
}

// Pulls a string through the path: a funnel from the apex narrows with each shared edge, and when
// one side crosses the other, the corner on that other side becomes a corner of the path and the
// next apex. Start and goal are first moved onto the first and last polygon.
void NavTileQuery::findStraightPath(const Vec3& startPos, const Vec3& endPos, const std::vector<int>& path,
                                    std::vector<Corner>& corners, size_t maxCorners) const {
    corners.clear();
    if (path.empty() || maxCorners == 0) return;
    // False once the list is full or has reached its end.
    auto append = [&](const Vec3& p, bool isEnd) {
        // A corner equal to the last one isn't added again; it just passes on its end flag, so a
        // goal lying on the last corner still marks the end.
        if (!corners.empty() && samePoint(corners.back().pos, p)) {
            corners.back().end = isEnd;
            return true;
        }
        corners.push_back({p, isEnd});
        return corners.size() < maxCorners && !isEnd;
    };
    const Vec3 start = closestPointOnPolyBoundary(path.front(), startPos);
    Vec3 end = closestPointOnPolyBoundary(path.back(), endPos);
    if (!append(start, false)) return;
    const int n = int(path.size());
    if (n > 1) {
        Vec3 apex = start, portalLeft = start, portalRight = start;
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        bool leftIsEnd = false, rightIsEnd = false;
        for (int i = 0; i < n; ++i) {
            Vec3 left, right;
            if (i + 1 < n) {
                if (!portal(path[size_t(i)], path[size_t(i) + 1], left, right)) {
                    // The path breaks here: end it on the last polygon that joins.
                    end = closestPointOnPolyBoundary(path[size_t(i)], endPos);
                    // The end flag stays false, since this point isn't the goal.
                    append(end, false);
                    return;
                }
                float t;
                // A start lying on the first shared edge would open a funnel with no usable width,
                // so that edge is passed over.
                if (i == 0 && distPtSegSqr2D(apex, left, right, t) < 0.001f * 0.001f) continue;
            } else {
                // The goal acts as a last edge of no width, so it can make either side cross like
                // a real edge.
                left = right = end;
            }
            // With the apex at (0,0), left at (-1,1) and right at (1,1) in x/z, a new right of
            // (0.5,2) gives -1.5 here and 2.5 against the left side, so the funnel narrows. A new
            // right of (-3,2) gives -5 and -1: it has crossed the left side, and (-1,1) becomes
            // the apex.
            if (triArea2D(apex, portalRight, right) <= 0.0f) {
                if (samePoint(apex, portalRight) || triArea2D(apex, portalLeft, right) > 0.0f) {
                    portalRight = right;
                    rightIsEnd = i + 1 >= n;
                    rightIndex = i;
                } else {
                    apex = portalLeft;
                    apexIndex = leftIndex;
                    if (!append(apex, leftIsEnd)) return;
                    // With both sides on the apex the areas come out as 0 and samePoint holds, so
                    // the next edge is taken as the new funnel whatever its direction.
                    portalLeft = portalRight = apex;
                    leftIndex = rightIndex = apexIndex;
                    // Scanning resumes at the edge after the one that gave the new apex, so edges
                    // already passed are looked at again from there.
                    i = apexIndex;
                    continue;
                }
            }
            if (triArea2D(apex, portalLeft, left) >= 0.0f) {
                if (samePoint(apex, portalLeft) || triArea2D(apex, portalRight, left) < 0.0f) {
                    portalLeft = left;
                    leftIsEnd = i + 1 >= n;
                    leftIndex = i;
                } else {
                    apex = portalRight;
                    apexIndex = rightIndex;
                    if (!append(apex, rightIsEnd)) return;
                    portalLeft = portalRight = apex;
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    append(end, true);
}

// Searches breadth first from `start` for the polygon holding endPos; if it isn't found, the move
// ends at the wall point nearest to endPos, which makes it slide along walls. The result keeps
// endPos's height or the wall edge's, so a caller wanting the surface height must ask polyHeight.
bool NavTileQuery::moveAlongSurface(int start, const Vec3& startPos, const Vec3& endPos, Vec3& result,
                                    std::vector<int>& visited, size_t maxVisited) const {
    visited.clear();
    result = startPos;
    if (!validPoly(start) || !walkable(start)) return false;
    struct Node {
        int poly;
        int parent;  // index in `nodes`
    };
    std::vector<Node> nodes{{start, None}};
    nodes.reserve(kMoveNodes);
    std::vector<int> closed{start};
    // Used as a queue: `head` moves on and nothing is removed, so polygons are visited in the
    // order they were found.
    std::vector<int> stack{0};
    size_t head = 0;
    Vec3 bestPos = startPos;
    float bestDist = FLT_MAX;
    int bestNode = None;
    // Only polygons within the circle spanned by the move are searched.
    const Vec3 searchPos = lerp(startPos, endPos, 0.5f);
    // A move of length 4 gives a radius of 2.001, so an edge 3 away from the middle of the move is
    // not crossed. The small addition keeps a move of no length from having an empty circle.
    const float searchRad = glm::distance(startPos, endPos) / 2.0f + 0.001f;
    const float searchRadSqr = searchRad * searchRad;
    while (head < stack.size()) {
        const int curNode = stack[head++];
        const int cur = nodes[size_t(curNode)].poly;
        const Poly& p = polys_[size_t(cur)];
        Vec3 v[6];
        int nv = outline(p, v);
        if (pointInPolygon(endPos, v, nv)) {
            bestNode = curNode;
            bestPos = endPos;
            break;
        }
        for (int i = 0, j = nv - 1; i < nv; j = i++) {
            uint16_t link = p.neis[j];
            int next = link && !(link & kExternalLink) && walkable(link - 1) ? link - 1 : None;
            if (next == None) {
                // A wall: the nearest point to the goal on it.
                float t;
                float d = distPtSegSqr2D(endPos, v[j], v[i], t);
                if (d < bestDist) {
                    bestPos = lerp(v[j], v[i], t);
                    bestDist = d;
                    bestNode = curNode;
                }
                continue;
            }
            if (std::find(closed.begin(), closed.end(), next) != closed.end()) continue;
            if (nodes.size() >= kMoveNodes) continue;
            float t;
            if (distPtSegSqr2D(searchPos, v[j], v[i], t) > searchRadSqr) continue;
            // A neighbour is marked closed when it is queued. One dropped because the queue is
            // full stays unmarked and can still be reached through another polygon.
            if (stack.size() - head < kMoveStack) {
                closed.push_back(next);
                nodes.push_back({next, curNode});
                stack.push_back(int(nodes.size()) - 1);
            }
        }
    }
    // Parents are followed back to the start and the list is turned round. If neither the goal nor
    // a wall was found, `visited` stays empty and the result is startPos, yet the call returns
    // true.
    if (bestNode != None) {
        for (int n = bestNode; n != None; n = nodes[size_t(n)].parent) visited.push_back(nodes[size_t(n)].poly);
        std::reverse(visited.begin(), visited.end());
        if (visited.size() > maxVisited) visited.resize(maxVisited);
    }
    result = bestPos;
    return true;
}

}  // namespace eng
