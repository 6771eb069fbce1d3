// Steady frames of the shipped levels take nothing from the heap: once a
// level has warmed up (pools filled, buffers grown to their working size),
// a frame reuses what the frames before it made. Counted with the address
// sanitizer's malloc hook, which sees every malloc and operator new of the
// program; only the thread that steps the world is counted. On a failure the
// test prints the call stacks the allocations came from.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
// From the sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include <execinfo.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "game/core/GameControll.h"
#include "support/EngineTest.h"

namespace {

// Call stacks of the counted allocations, in a fixed store: the hook must
// not allocate itself.
constexpr int kDepth = 20;
constexpr int kMaxSites = 4096;
struct Site {
    void* frames[kDepth];
    int depth;
};
Site gSites[kMaxSites];
std::atomic<long long> gCount{0};
std::atomic<bool> gCounting{false};
pthread_t gCountedThread;
thread_local bool tInHook = false;

[[maybe_unused]] void onMalloc(const volatile void*, size_t) {
    if (!gCounting.load(std::memory_order_relaxed) || tInHook) return;
    if (!pthread_equal(pthread_self(), gCountedThread)) return;
    tInHook = true;
    const long long i = gCount.fetch_add(1, std::memory_order_relaxed);
    if (i < kMaxSites) gSites[i].depth = backtrace(gSites[i].frames, kDepth);
    tInHook = false;
}
[[maybe_unused]] void onFree(const volatile void*) {}

std::string describe(void* pc) {
#if defined(__SANITIZE_ADDRESS__)
    char buf[512];
    __sanitizer_symbolize_pc(pc, "%F %L", buf, sizeof buf);
    return buf;
#else
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", pc);
    return buf;
#endif
}

// The most frequent stacks, skipping the hook's own frames.
std::string sitesReport(long long count) {
    const int n = int(std::min<long long>(count, kMaxSites));
    std::vector<std::vector<void*>> stacks;
    for (int i = 0; i < n; ++i)
        stacks.emplace_back(gSites[i].frames + std::min(3, gSites[i].depth), gSites[i].frames + gSites[i].depth);
    std::sort(stacks.begin(), stacks.end());
    std::vector<std::pair<int, size_t>> groups;  // count, first stack
    for (size_t i = 0; i < stacks.size();) {
        size_t j = i;
        while (j < stacks.size() && stacks[j] == stacks[i]) ++j;
        groups.emplace_back(int(j - i), i);
        i = j;
    }
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string out;
    for (size_t g = 0; g < groups.size() && g < 12; ++g) {
        out += std::to_string(groups[g].first) + " allocation(s) from:\n";
        for (void* pc : stacks[groups[g].second]) {
            // One byte back: a return address may belong to the next line.
            const std::string where = describe(static_cast<char*>(pc) - 1);
            out += "    " + where + "\n";
            if (where.find("World::step") != std::string::npos) break;
        }
    }
    return out;
}

struct SteadyCase {
    const char* label;
    const char* scene;
    bool shown;     // the HUD laid out and meshed, as a window shows it
    bool alarmed;   // the whole level raised, bandits shooting
    float warmUpSeconds;
};

// Names the case in test output instead of its bytes.
[[maybe_unused]] void PrintTo(const SteadyCase& c, std::ostream* os) { *os << c.label; }

class SteadyFrameAllocations : public test::EngineTest, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(SteadyFrameAllocations, NoneAfterWarmUp) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "counts through the address sanitizer's malloc hook";
#else
    const SteadyCase& c = GetParam();
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(c.scene));
    frames(2);
    ASSERT_TRUE(GameControll::gameControll);
    if (c.alarmed) GameControll::gameControll->AttamptEnemy();
    eng::Screen::setShown(c.shown);
    seconds(c.warmUpSeconds);

    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder before counting starts
    gCountedThread = pthread_self();
    gCount = 0;
    // Hooks stay installed for the program's life (the sanitizer keeps a few slots): once.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) == 1;
    ASSERT_TRUE(installed);
    gCounting = true;
    constexpr int kFrames = 240;
    frames(kFrames);
    gCounting = false;
    const long long counted = gCount.load();
    ASSERT_TRUE(GameControll::gameControll) << "the level still runs";
    EXPECT_EQ(counted, 0) << c.label << ": " << counted << " allocations over " << kFrames << " frames\n"
                          << sitesReport(counted);
#endif
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SteadyFrameAllocations,
                         ::testing::Values(SteadyCase{"level 1 idle", "level_1", false, false, 20.0f},
                                           SteadyCase{"level 1 with its HUD shown", "level_1", true, false, 20.0f},
                                           SteadyCase{"level 3 after the alarm", "level_3", false, true, 8.0f}),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
