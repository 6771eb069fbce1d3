#include "engine/nav/NavMeshBuilder.h"

#include "engine/nav/NavMeshCache.h"

// The page has no Recast to bake with: it takes the tile shipped for the
// scene, found by the same key the desktop bakes and ships it under.

namespace eng {

std::unique_ptr<NavMeshData> NavMeshBuilder::bake(const std::vector<Vec3>& walkable, const std::vector<Vec3>& blocking,
                                                  const NavMeshBuildSettings& s, std::string& error) {
    if (walkable.empty()) {
        error = "no walkable geometry";
        return nullptr;
    }
    const uint64_t key = NavMeshCache::key(walkable, blocking, s);
    std::optional<std::vector<unsigned char>> tile = NavMeshCache::find(key);
    if (!tile) {
        error = "no shipped navigation tile " + NavMeshCache::fileName(key) +
                " for this scene (the page cannot bake; run `marksman --bake-navmesh` on the desktop); characters stay where they stand";
        return nullptr;
    }
    auto out = NavMeshData::fromTile(*tile);
    if (!out) error = "the shipped navigation tile " + NavMeshCache::fileName(key) + " is not readable";
    return out;
}

}  // namespace eng
