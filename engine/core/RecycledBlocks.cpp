#include "engine/core/RecycledBlocks.h"

#include <mutex>
#include <new>

#include "engine/core/AsanPoison.h"

namespace eng {
namespace {

// Classes of 16 bytes up to 1 KiB, then powers of two up to 64 KiB.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kFineLimit = 1024;
constexpr std::size_t kFineClasses = kFineLimit / kGrain;  // 64
constexpr int kCoarseClasses = 6;                          // 2, 4, ... 64 KiB
constexpr std::size_t kLargest = kFineLimit << kCoarseClasses;
constexpr std::size_t kClasses = kFineClasses + kCoarseClasses;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex lock;
    FreeBlock* heads[kClasses] = {};
    std::size_t waiting = 0;
};

Lists& lists() {
    // Never destroyed: blocks are given back during static destruction too.
    static auto* l = new Lists();
    return *l;
}

// 0-based class of a size within kLargest.
std::size_t classOf(std::size_t size) {
    if (size == 0) size = 1;
    if (size <= kFineLimit) return (size + kGrain - 1) / kGrain - 1;
    std::size_t c = kFineClasses, room = kFineLimit * 2;
    while (room < size) {
        room *= 2;
        ++c;
    }
    return c;
}

std::size_t roomOfClass(std::size_t c) {
    if (c < kFineClasses) return (c + 1) * kGrain;
    return kFineLimit << (c - kFineClasses + 1);
}

}  // namespace

std::size_t RecycledBlocks::roomFor(std::size_t size) { return size > kLargest ? size : roomOfClass(classOf(size)); }

void* RecycledBlocks::take(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t c = classOf(size);
    {
        Lists& l = lists();
        std::lock_guard<std::mutex> hold(l.lock);
        if (FreeBlock* b = l.heads[c]) {
            ASAN_UNPOISON_MEMORY_REGION(b, roomOfClass(c));
            l.heads[c] = b->next;
            --l.waiting;
            return b;
        }
    }
    return ::operator new(roomOfClass(c));
}

void RecycledBlocks::give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = classOf(size);
    Lists& l = lists();
    std::lock_guard<std::mutex> hold(l.lock);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = l.heads[c];
    l.heads[c] = b;
    ++l.waiting;
    // A block used after it was given back still shows up under the address sanitizer.
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(b) + sizeof(FreeBlock), roomOfClass(c) - sizeof(FreeBlock));
}

std::size_t RecycledBlocks::waiting() {
    Lists& l = lists();
    std::lock_guard<std::mutex> hold(l.lock);
    return l.waiting;
}

}  // namespace eng
