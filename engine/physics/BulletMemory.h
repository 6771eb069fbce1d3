#pragma once
// The physics library's memory from recycled blocks: Bullet makes and drops
// pair caches, collision algorithms, shapes and broadphase nodes whenever
// bodies start or stop touching or come back from a pool, and would ask the
// heap each time. Installed before anything of Bullet is made (the physics
// world's own start-up does it), and for the program's life.
#include <cstddef>

namespace eng {

class BulletMemory {
public:
    static void install();
    static bool installed();
    // Bullet's allocations not yet freed.
    static std::size_t liveBlocks();
};

}  // namespace eng
