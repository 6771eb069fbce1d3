// The page's own reader of navigation tiles (it has no Detour) must answer as
// Detour does: held against Detour on every tile the game ships, at fixed
// pseudo-random points, for the nearest polygon, paths and their corners, and
// steps along the surface. Broken tiles are refused, never read past their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTileQuery.h"

using namespace eng;

namespace {

struct Shipped {
    std::string name;
    std::vector<unsigned char> tile;
};

// Reads the shipped tiles through the cache, in the order of their file names. The bytes are
// copied into the result, so they stay valid when the cache is cleared at the end.
std::vector<Shipped> shippedTiles() {
    Resources::setContentDir(MARKSMAN_CONTENT_DIR);
    // Cleared first so that tiles kept from earlier tests cannot answer in place of the shipped
    // files, and again at the end so that later tests do not find these.
    NavMeshCache::clear();
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(NavMeshCache::shippedFolder()))
        if (e.path().extension() == ".nav") names.push_back(e.path().filename().string());
    // A directory is listed in no particular order. Sorting makes the runs alike and settles which
    // tile comes first for the test of broken tiles.
    std::sort(names.begin(), names.end());
    std::vector<Shipped> out;
    // The first 16 characters of the name are the key as a hexadecimal number:
    // 00000000000000ff.nav stands for 255. A name that does not begin with such a number makes
    // stoull throw, and a tile the cache does not find is left out.
    for (const std::string& n : names)
        if (auto tile = NavMeshCache::find(std::stoull(n.substr(0, 16), nullptr, 16))) out.push_back({n, *tile});
    NavMeshCache::clear();
    return out;
}

// Adds up the straight pieces between corners. With no corner or a single one the loop does not
// run and the length is 0.
float length(const std::vector<Vec3>& corners) {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

std::vector<Vec3> positions(const std::vector<NavCorner>& c) {
    std::vector<Vec3> out;
    for (const NavCorner& k : c) out.push_back(k.pos);
    return out;
}

std::vector<Vec3> positions(const std::vector<NavTileQuery::Corner>& c) {
    std::vector<Vec3> out;
    for (const NavTileQuery::Corner& k : c) out.push_back(k.pos);
    return out;
}

// The largest distance allowed between the two answers, in world units. They need not match bit
// for bit, since rounding may differ.
constexpr float kClose = 2e-3f;

TEST(NavTileQuery, AnswersAsDetourOnEveryShippedTile) {
    const std::vector<Shipped> tiles = shippedTiles();
    ASSERT_GE(tiles.size(), 3u) << "the game ships a navigation tile per level scene";
    int paths = 0, moves = 0, partials = 0;
    for (const Shipped& s : tiles) {
        SCOPED_TRACE(s.name);
        // Both readers get the same bytes, so any difference comes from how they read or search
        // them.
        std::unique_ptr<NavMeshData> detour = NavMeshData::fromTile(s.tile);
        std::string error;
        std::unique_ptr<NavTileQuery> ours = NavTileQuery::load(s.tile.data(), s.tile.size(), error);
        ASSERT_TRUE(detour);
        ASSERT_TRUE(ours) << error;
        ASSERT_GT(ours->polyCount(), 0);

        // The seed comes from the tile's name, so each tile has its own points and repeats them on
        // every run with the same standard library, whatever other tiles are present.
        std::mt19937 rng(std::hash<std::string>{}(s.name) & 0xffffffffu);
        const Vec3 lo = ours->boundsMin(), hi = ours->boundsMax();
        // The height range reaches 1 above the bounds. Points above the surface are thus tried
        // too, and a perfectly flat tile still has a range to draw from.
        std::uniform_real_distribution<float> ux(lo.x, hi.x), uy(lo.y, hi.y + 1.0f), uz(lo.z, hi.z);
        const Vec3 ext(2, 4, 2);
        struct Found {
            // The point p is Detour's answer and both readers start from it, so small differences
            // do not build up. The two polygon handles are of different kinds and are never
            // compared with each other, only the positions and counts they lead to.
            Vec3 p;
            NavPoly d;
            int o;
        };
        std::vector<Found> found;
        for (int i = 0; i < 60; ++i) {
            Vec3 p(ux(rng), uy(rng), uz(rng));
            Vec3 dp, op;
            NavPoly d = detour->nearestPoly(p, ext, &dp);
            int o = ours->findNearestPoly(p, ext, &op);
            // Finding nothing is a valid answer, but both must give it for the same point. Detour
            // says it with 0, the other reader with None.
            ASSERT_EQ(d != 0, o != NavTileQuery::None) << "point " << i;
            if (!d) continue;
            EXPECT_NEAR(glm::distance(dp, op), 0, kClose) << "point " << i;
            found.push_back({dp, d, o});
        }
        // Points are taken in pairs, 0 with 1, 2 with 3, and an odd last one is left over. Writing
        // i + 1 < size() avoids the subtraction that would wrap round on an empty list.
        for (size_t i = 0; i + 1 < found.size(); i += 2) {
            const Found& a = found[i];
            const Found& b = found[i + 1];
            std::vector<NavPoly> dpath;
            std::vector<int> opath;
            bool dpartial = false, opartial = false;
            ASSERT_TRUE(detour->findPath(a.d, b.d, a.p, b.p, dpath, dpartial, 256));
            ASSERT_TRUE(ours->findPath(a.o, b.o, a.p, b.p, opath, opartial, 256));
            EXPECT_EQ(dpartial, opartial);
            EXPECT_EQ(dpath.size(), opath.size());
            Vec3 end = b.p;
            // A partial path stops short of the goal, so its end is moved to the closest point on
            // the last polygon reached. Otherwise the corners would be asked to lead to a point
            // outside the path.
            if (dpartial) end = detour->closestPointOnPoly(dpath.back(), end);
            Vec3 oend = opartial ? ours->closestPointOnPoly(opath.back(), b.p) : b.p;
            EXPECT_NEAR(glm::distance(end, oend), 0, kClose);
            std::vector<NavCorner> dc;
            std::vector<NavTileQuery::Corner> oc;
            detour->straightPath(a.p, end, dpath, dc, 256);
            ours->findStraightPath(a.p, oend, opath, oc, 256);
            std::vector<Vec3> dpts = positions(dc), opts = positions(oc);
            ASSERT_EQ(dpts.size(), opts.size()) << "path " << i;
            for (size_t k = 0; k < dpts.size(); ++k) EXPECT_NEAR(glm::distance(dpts[k], opts[k]), 0, kClose) << "corner " << k;
            EXPECT_EQ(dc.back().end, oc.back().end);
            // Each corner may be off by kClose, so the allowance grows with their number: 0.01 for
            // a path of five corners.
            EXPECT_NEAR(length(dpts), length(opts), kClose * float(dpts.size()));
            // A short cut of the corner count is still the same path's beginning.
            detour->straightPath(a.p, end, dpath, dc, 2);
            ours->findStraightPath(a.p, oend, opath, oc, 2);
            ASSERT_EQ(dc.size(), oc.size());
            ++paths;
            partials += dpartial;

            // One agent step and one long slide toward the other point.
            for (float reach : {0.15f, 4.0f}) {
                // The small offset along x keeps normalize from dividing by zero when both points
                // of the pair are the same.
                Vec3 to = a.p + glm::normalize(b.p - a.p + Vec3(1e-3f, 0, 0)) * reach;
                Vec3 dr, orr;
                std::vector<NavPoly> dv;
                std::vector<int> ov;
                ASSERT_TRUE(detour->moveAlongSurface(a.d, a.p, to, dr, dv, 16));
                ASSERT_TRUE(ours->moveAlongSurface(a.o, a.p, to, orr, ov, 16));
                EXPECT_NEAR(glm::distance(dr, orr), 0, kClose) << "slide " << reach;
                // The visited polygons are compared by number only, as the handles differ in kind.
                // The last one is where the slide ended, and its height is asked for next.
                EXPECT_EQ(dv.size(), ov.size()) << "slide " << reach;
                // The starting values differ, so heights that neither call filled in could not
                // pass as equal. They are compared only if both readers found the point over the
                // polygon.
                float dh = -1, oh = -2;
                bool dOver = !dv.empty() && detour->polyHeight(dv.back(), dr, dh);
                bool oOver = !ov.empty() && ours->polyHeight(ov.back(), orr, oh);
                EXPECT_EQ(dOver, oOver);
                if (dOver && oOver) {
                    EXPECT_NEAR(dh, oh, kClose);
                }
                ++moves;
            }
        }
    }
    // The table covers real paths, not only trivial ones.
    EXPECT_GT(paths, 100);
    // Each path adds two slides, so more than 100 paths means at least 202 slides. A tile's 60
    // points make at most 30 pairs, so reaching that many paths takes at least four tiles.
    EXPECT_GT(moves, 200);
    std::cout << "compared " << paths << " paths (" << partials << " partial) and " << moves << " slides on "
              << tiles.size() << " tiles\n";
}

TEST(NavTileQuery, RefusesBrokenTiles) {
    const std::vector<Shipped> tiles = shippedTiles();
    ASSERT_FALSE(tiles.empty());
    const std::vector<unsigned char>& good = tiles.front().tile;
    std::string error;
    // The untouched tile has to load first. Without that, the refusals below could come from
    // something other than the damage done to each copy.
    ASSERT_TRUE(NavTileQuery::load(good.data(), good.size(), error)) << error;

    // Returns a copy of the good tile with four bytes replaced at the given offset, so each case
    // has one fault and the others are not affected.
    auto with = [&](size_t at, int32_t value) {
        std::vector<unsigned char> t = good;
        std::memcpy(&t[at], &value, sizeof value);
        return t;
    };
    int32_t polys = 0, verts = 0;
    std::memcpy(&polys, &good[24], sizeof polys);
    std::memcpy(&verts, &good[28], sizeof verts);
    // The first polygon's first corner names a vertex past the end.
    std::vector<unsigned char> badVertex = good;
    const uint16_t far = 0xfffe;
    // The first polygon follows the 100 byte header and the vertices, 12 bytes each and rounded up
    // to a multiple of 4. Its corners begin 4 bytes into it. With 10 vertices that is 100 + 120 +
    // 4 = 224.
    std::memcpy(&badVertex[100 + ((12 * size_t(verts) + 3) & ~size_t(3)) + 4], &far, sizeof far);
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than the header", std::vector<unsigned char>(good.begin(), good.begin() + 60)},
        {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 8)},
        {"another magic", with(0, 0x12345678)},
        {"another version", with(4, 6)},
        {"negative polygon count", with(24, -1)},
        {"more polygons than it holds", with(24, polys + 1000)},
        {"a vertex out of range", badVertex},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a message left by the one before cannot satisfy the check that
        // every refusal gives a reason.
        error.clear();
        EXPECT_EQ(NavTileQuery::load(c.bytes.data(), c.bytes.size(), error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
