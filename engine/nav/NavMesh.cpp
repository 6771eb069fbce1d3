/*
 * Answers point and path queries on the mesh held by the current navigation system. World points
 * are first snapped to the nearest polygon, where reference 0 means none was found, and the
 * polygons then feed the path search and the corner search. Both queries clear their result before
 * anything can fail, so a false return never leaves an earlier answer in it.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"

namespace eng {

namespace {

constexpr int kMaxPathPolys = 256;

NavMeshData* data() {
    NavigationSystem* s = NavigationSystem::current();
    return s ? s->data() : nullptr;
}

bool nearest(NavMeshData& nav, const Vec3& p, const Vec3& extents, NavPoly& ref, Vec3& out) {
    ref = nav.nearestPoly(p, extents, &out);
    return ref != 0;
}

}  // namespace

bool NavMesh::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int) {
    hit = NavMeshHit{};
    NavMeshData* nav = data();
    // Written as a negation so that NaN is refused as well.
    if (!nav || !(maxDistance > 0)) return false;
    // An infinite distance becomes 10000 to keep the search box finite.
    float reach = std::isfinite(maxDistance) ? maxDistance : 1.0e4f;
    NavPoly ref;
    Vec3 p;
    if (!nearest(*nav, source, Vec3(reach), ref, p)) return false;
    float d = glm::length(p - source);
    // The search takes a box but the limit is a distance: with reach 1, an offset of (0.9, 0, 0.9)
    // fits the box yet is 1.27 away.
    if (d > reach) return false;
    hit = {p, d, true};
    return true;
}

bool NavMesh::calculatePath(const Vec3& source, const Vec3& target, int, NavMeshPath& path) {
    path = NavMeshPath{};
    NavMeshData* nav = data();
    if (!nav) return false;
    NavMeshBuildSettings s = buildSettings();
    // With the default settings this is (1, 2, 1); an end with no polygon in that range fails the
    // query.
    Vec3 ext(s.agentRadius * 2, s.agentHeight, s.agentRadius * 2);
    NavPoly startRef, endRef;
    Vec3 start, end;
    if (!nearest(*nav, source, ext, startRef, start) || !nearest(*nav, target, ext, endRef, end)) return false;
    std::vector<NavPoly> polys;
    bool partial = false;
    if (!nav->findPath(startRef, endRef, start, end, polys, partial, kMaxPathPolys)) return false;
    // The target's own polygon was not reached, so the end moves onto the last polygon that was,
    // and the corners stay within the path.
    if (partial) end = nav->closestPointOnPoly(polys.back(), end);
    std::vector<NavCorner> corners;
    nav->straightPath(start, end, polys, corners, kMaxPathPolys);
    for (const NavCorner& c : corners) path.corners.push_back(c.pos);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::rebuild() {
    NavigationSystem* s = NavigationSystem::current();
    return s && s->rebuild();
}

bool NavMesh::isBuilt() { return data() != nullptr; }

}  // namespace eng
