#include "engine/nav/NavMeshBuilder.h"

// A build without Recast (the web build when its source package cannot be
// had) bakes no mesh: agents then stand where they are.

namespace eng {

std::unique_ptr<NavMeshData> NavMeshBuilder::bake(const std::vector<Vec3>&, const std::vector<Vec3>&,
                                                  const NavMeshBuildSettings&, std::string& error) {
    error = "this build has no Recast/Detour, so no navigation mesh; characters stay where they stand";
    return nullptr;
}

}  // namespace eng
