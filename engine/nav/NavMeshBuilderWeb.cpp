#include "engine/nav/NavMeshBuilder.h"

#include "engine/nav/NavMeshCache.h"

// The page has no Recast to bake with: it takes the tile shipped for the
// scene, found by the same key the desktop bakes and ships it under.

namespace eng {

std::unique_ptr<NavMeshData> NavMeshBuilder::bake(const std::vector<Vec3>& walkable, const std::vector<Vec3>& blocking,
                                                  const NavMeshBuildSettings& s, std::string& error) {
    std::optional<NavMeshCache::Lookup> found = NavMeshCache::lookUp(walkable, blocking, s, error);
    if (!found) return nullptr;
    const std::string file = NavMeshCache::fileName(found->key);
    if (!found->tile) {
        error = "no shipped navigation tile " + file +
                " for this scene (the page cannot bake; run `marksman --bake-navmesh` on the desktop); characters stay where they stand";
        return nullptr;
    }
    auto out = NavMeshData::fromTile(*found->tile);
    if (!out) error = "the shipped navigation tile " + file + " is not readable";
    return out;
}

}  // namespace eng
