// The bake settings live in the scene's navigation system, with Detour or without.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"

namespace eng {

NavMeshBuildSettings NavMesh::buildSettings() {
    NavigationSystem* s = NavigationSystem::current();
    return s ? s->settings : NavMeshBuildSettings{};
}

void NavMesh::setBuildSettings(const NavMeshBuildSettings& settings) {
    if (NavigationSystem* s = NavigationSystem::current()) s->settings = settings;
}

}  // namespace eng
