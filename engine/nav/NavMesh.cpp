#include "engine/nav/NavMesh.h"

#include <DetourNavMeshQuery.h>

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

bool nearest(NavMeshData& nav, const Vec3& p, const Vec3& extents, dtPolyRef& ref, Vec3& out) {
    float ext[3] = {extents.x, extents.y, extents.z};
    float pt[3];
    ref = 0;
    if (dtStatusFailed(nav.query().findNearestPoly(&p.x, ext, &nav.filter(), &ref, pt)) || !ref) return false;
    out = Vec3(pt[0], pt[1], pt[2]);
    return true;
}

}  // namespace

bool NavMesh::samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int) {
    hit = NavMeshHit{};
    NavMeshData* nav = data();
    if (!nav || !(maxDistance > 0)) return false;
    float reach = std::isfinite(maxDistance) ? maxDistance : 1.0e4f;
    dtPolyRef ref;
    Vec3 p;
    if (!nearest(*nav, source, Vec3(reach), ref, p)) return false;
    float d = glm::length(p - source);
    if (d > reach) return false;
    hit = {p, d, true};
    return true;
}

bool NavMesh::calculatePath(const Vec3& source, const Vec3& target, int, NavMeshPath& path) {
    path = NavMeshPath{};
    NavMeshData* nav = data();
    if (!nav) return false;
    NavMeshBuildSettings s = buildSettings();
    Vec3 ext(s.agentRadius * 2, s.agentHeight, s.agentRadius * 2);
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!nearest(*nav, source, ext, startRef, start) || !nearest(*nav, target, ext, endRef, end)) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st = nav->query().findPath(startRef, endRef, &start.x, &end.x, &nav->filter(), polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    if (partial) nav->query().closestPointOnPoly(polys[npolys - 1], &end.x, &end.x, nullptr);
    float corners[kMaxPathPolys * 3];
    int ncorners = 0;
    nav->query().findStraightPath(&start.x, &end.x, polys, npolys, corners, nullptr, nullptr, &ncorners, kMaxPathPolys);
    for (int i = 0; i < ncorners; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::rebuild() {
    NavigationSystem* s = NavigationSystem::current();
    return s && s->rebuild();
}

bool NavMesh::isBuilt() { return data() != nullptr; }

}  // namespace eng
