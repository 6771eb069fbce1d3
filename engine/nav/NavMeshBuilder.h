#pragma once
// Bakes world-space triangles into a navigation mesh with Recast; a tile
// baked before from the same input comes from NavMeshCache instead.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"

namespace eng {

class NavMeshBuilder {
public:
    // `walkable` and `blocking` hold three corners per triangle. Obstacles
    // fill space but are never walked on. nullptr with `error` set on failure.
    static std::unique_ptr<NavMeshData> bake(const std::vector<Vec3>& walkable, const std::vector<Vec3>& blocking,
                                             const NavMeshBuildSettings& settings, std::string& error);
    // The same bake without the cache: Detour's tile bytes, empty with `error` set on failure.
    static std::vector<unsigned char> bakeTile(const std::vector<Vec3>& walkable, const std::vector<Vec3>& blocking,
                                               const NavMeshBuildSettings& settings, std::string& error);
};

}  // namespace eng
