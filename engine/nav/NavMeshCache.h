#pragma once
// Baked navigation tiles by what they were baked from. A scene that loads
// again (the same level replayed, a test loading it twice) takes its tile
// from memory; a tile shipped under content/navmesh (written by
// `marksman --bake-navmesh`) saves the bake on a scene's first load too. The
// key covers every input of the bake, so a changed scene never gets a stale
// tile: it misses and bakes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshCache {
public:
    static uint64_t key(const std::vector<Vec3>& walkable, const std::vector<Vec3>& blocking,
                        const NavMeshBuildSettings& settings);
    // The tile baked from this key: from memory, else from the shipped folder.
    static std::optional<std::vector<unsigned char>> find(uint64_t key);
    // What every bake starts with, with Recast or without (the page): the key
    // of its input and the tile baked from that input before, if any.
    // Without walkable triangles there is nothing to bake: nullopt, with
    // `error` set.
    struct Lookup {
        uint64_t key = 0;
        std::optional<std::vector<unsigned char>> tile;
    };
    static std::optional<Lookup> lookUp(const std::vector<Vec3>& walkable, const std::vector<Vec3>& blocking,
                                        const NavMeshBuildSettings& settings, std::string& error);
    static void store(uint64_t key, const std::vector<unsigned char>& tile);

    // Where shipped tiles are read (default: content/navmesh under the content folder).
    static std::string shippedFolder();
    // While set, each stored tile is also written there (the bake tool).
    static void setWriteFolder(const std::string& dir);
    static std::string fileName(uint64_t key);
    // Forgets the tiles kept in memory.
    static void clear();
    // Counts for tests and benchmarks.
    struct Stats {
        int memoryHits = 0;
        int fileHits = 0;
        int misses = 0;
    };
    static Stats stats();
};

}  // namespace eng
