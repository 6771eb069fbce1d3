// Recycled blocks: a block given back is the next one taken for a size of
// its class, sizes of other classes get other blocks, and sizes beyond the
// largest class go to the heap and back as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/RecycledBlocks.h"

namespace {

using eng::RecycledBlocks;

TEST(RecycledBlocks, ABlockGivenBackServesTheNextRequestOfItsClass) {
    struct Case {
        std::size_t given, asked;
        bool same;  // the same block comes back
    };
    const std::vector<Case> cases = {
        {24, 24, true},       {24, 17, true},  {24, 32, true},      {24, 33, false}, {1, 16, true},
        {1000, 1008, true},   {1000, 1009, false}, {1025, 2048, true}, {3000, 4096, true},
        {40000, 65536, true}, {65536, 65537, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.given << " then " << c.asked);
        void* a = RecycledBlocks::take(c.given);
        std::memset(a, 0xab, c.given);
        RecycledBlocks::give(a, c.given);
        void* b = RecycledBlocks::take(c.asked);
        std::memset(b, 0xcd, c.asked);  // the whole size is usable
        EXPECT_EQ(a == b, c.same);
        RecycledBlocks::give(b, c.asked);
    }
}

TEST(RecycledBlocks, RoomCoversTheSizeAndBlocksAreAlignedForAnyScalar) {
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 100u, 1024u, 1500u, 5000u, 65536u, 70000u}) {
        SCOPED_TRACE(size);
        EXPECT_GE(RecycledBlocks::roomFor(size), std::max<std::size_t>(size, 1));
        void* p = RecycledBlocks::take(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
        RecycledBlocks::give(p, size);
    }
    EXPECT_EQ(RecycledBlocks::roomFor(70000), 70000u) << "beyond the classes: exactly what was asked";
}

TEST(RecycledBlocks, BlocksOnLoanAreDistinctAndTheLastGivenBackAreTakenFirst) {
    std::vector<void*> loaned;
    for (int i = 0; i < 50; ++i) loaned.push_back(RecycledBlocks::take(48));
    std::vector<void*> sorted = loaned;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    const std::size_t before = RecycledBlocks::waiting();
    for (void* p : loaned) RecycledBlocks::give(p, 48);
    EXPECT_EQ(RecycledBlocks::waiting(), before + 50);
    // Taken again, the same 50 come back, whatever else was waiting.
    std::vector<void*> again;
    for (int i = 0; i < 50; ++i) again.push_back(RecycledBlocks::take(40));
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, sorted);
    for (void* p : again) RecycledBlocks::give(p, 40);
}

TEST(RecycledBlocks, SharedPointersMadeWithTheAllocatorReuseTheirBlocks) {
    std::weak_ptr<int> watch;
    const void* first = nullptr;
    {
        auto p = std::allocate_shared<int>(RecycledBlocks::Allocator<int>(), 7);
        watch = p;
        first = p.get();
        EXPECT_EQ(*p, 7);
    }
    EXPECT_TRUE(watch.expired());
    watch.reset();  // the control block goes back now
    auto q = std::allocate_shared<int>(RecycledBlocks::Allocator<int>(), 9);
    EXPECT_EQ(static_cast<const void*>(q.get()), first);
    EXPECT_EQ(*q, 9);
}

}  // namespace
