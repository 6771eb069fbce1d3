/*
 * Feeds Bullet's allocator hooks from RecycledBlocks and counts the blocks in use. Each block
 * carries its size in a header before the memory Bullet sees, which release() steps back to read.
 */
#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>

#include "engine/core/RecycledBlocks.h"

namespace eng {
namespace {

// Each block starts with its size, so the free (which gets no size) can give it back.
constexpr std::size_t kHeader = 16;
std::atomic<bool> gInstalled{false};
std::atomic<std::size_t> gLive{0};

void* allocate(std::size_t size) {
    // A request for 100 bytes takes 116, and Bullet gets the address 16 past the start.
    const std::size_t total = size + kHeader;
    auto* block = static_cast<char*>(RecycledBlocks::take(total));
    *reinterpret_cast<std::size_t*>(block) = total;
    gLive.fetch_add(1, std::memory_order_relaxed);
    return block + kHeader;
}

void release(void* memory) {
    // Null has no header to step back to.
    if (!memory) return;
    char* block = static_cast<char*>(memory) - kHeader;
    gLive.fetch_sub(1, std::memory_order_relaxed);
    RecycledBlocks::give(block, *reinterpret_cast<std::size_t*>(block));
}

}  // namespace

void BulletMemory::install() {
    // The exchange lets just the first call set the hooks, even if two threads arrive together.
    if (gInstalled.exchange(true)) return;
    btAlignedAllocSetCustom(allocate, release);
}

bool BulletMemory::installed() { return gInstalled.load(); }

std::size_t BulletMemory::liveBlocks() { return gLive.load(); }

}  // namespace eng
