#include "engine/nav/NavMesh.h"

#include "engine/nav/NavigationSystem.h"

// Without Detour no mesh is ever built: every query misses.

namespace eng {

bool NavMesh::samplePosition(const Vec3&, NavMeshHit& hit, float, int) {
    hit = NavMeshHit{};
    return false;
}

bool NavMesh::calculatePath(const Vec3&, const Vec3&, int, NavMeshPath& path) {
    path = NavMeshPath{};
    return false;
}

bool NavMesh::rebuild() {
    NavigationSystem* s = NavigationSystem::current();
    return s && s->rebuild();
}

bool NavMesh::isBuilt() { return false; }

}  // namespace eng
