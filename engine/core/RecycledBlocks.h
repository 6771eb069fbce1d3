#pragma once
// Freed memory kept by size for the next request of about the same size.
// Things made and dropped many times a minute (a shot's sound, the physics
// library's pair caches and shapes) then stop asking the heap once play has
// seen their numbers: the blocks come back instead of new ones. Blocks are
// never handed back to the heap. Thread safe.
#include <cstddef>

namespace eng {

class RecycledBlocks {
public:
    // At least `size` bytes, aligned for any scalar; give it back with the same size.
    static void* take(std::size_t size);
    static void give(void* block, std::size_t size) noexcept;
    // The room a request of `size` gets (its size class); sizes beyond the
    // largest class go straight to the heap and come back as they are.
    static std::size_t roomFor(std::size_t size);
    // Blocks waiting for reuse, over every size.
    static std::size_t waiting();

    // For the standard library's containers and std::allocate_shared.
    template <class T> struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U> Allocator(const Allocator<U>&) noexcept {}
        T* allocate(std::size_t n) { return static_cast<T*>(take(n * sizeof(T))); }
        void deallocate(T* p, std::size_t n) noexcept { give(p, n * sizeof(T)); }
        template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
    };
};

}  // namespace eng
