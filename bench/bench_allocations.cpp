// Heap allocations in a steady frame: level 1 idle (nobody alarmed yet) and
// level 3 after the alarm, headless. Every operator new of the program is
// counted while the timed frames run; the counter allocs_per_frame is the
// average over them. The level warms up first (20 s of level 1, 8 s of the
// alarmed level 3), so the pools have their working size and each car has
// driven its route twice: what is counted is what every frame keeps asking.
// With MARKSMAN_ALLOC_SITES=1 in the environment each counted allocation's
// call stack is kept too, and the most frequent stacks are printed after the
// run as "binary+offset" lines (feed them to addr2line -f -C -i -e binary).
// The counting operator new pairs with free() by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include "BenchDataFolder.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Allocations.h"

#include "engine/core/Screen.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "game/core/GameControll.h"

namespace {
std::atomic<long long> gAllocations{0};

// Call stacks of the counted allocations, in a fixed store: the tracer must
// not allocate itself.
constexpr int kDepth = 24;
constexpr int kMaxSites = 1 << 14;
struct Site {
    void* frames[kDepth];
    int depth;
};
Site gSites[kMaxSites];
std::atomic<int> gSiteCount{0};
std::atomic<bool> gTracing{false};
thread_local bool tInTracer = false;

void traceSite() {
    if (!gTracing.load(std::memory_order_relaxed) || tInTracer) return;
    tInTracer = true;
    const int i = gSiteCount.fetch_add(1, std::memory_order_relaxed);
    if (i < kMaxSites) gSites[i].depth = backtrace(gSites[i].frames, kDepth);
    tInTracer = false;
}
}  // namespace

long long benchAllocations() { return gAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    traceSite();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void startLevel(const std::string& level) {
    bench::freshDataFolder("marksman-bench-allocations");
    eng::World& world = eng::World::get();
    world.reset();
    eng::Screen::setShown(false);
    eng::SceneManager::loadSceneNow("boot");
    world.step(kFrame);
    eng::SceneManager::loadSceneNow(level);
    world.stepSeconds(1.0f);
}

constexpr float kLevel1WarmUp = 20.0f;
constexpr float kLevel3AlarmedWarmUp = 8.0f;

bool sitesWanted() {
    const char* v = std::getenv("MARKSMAN_ALLOC_SITES");
    return v && *v && std::strcmp(v, "0") != 0;
}

void printFrame(void* address) {
    Dl_info info{};
    if (dladdr(address, &info) && info.dli_fname) {
        // One byte back: the return address may sit on the next line.
        std::printf("    %s+0x%zx\n", info.dli_fname,
                    std::size_t(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase)) - 1);
    } else {
        std::printf("    %p\n", address);
    }
}

void printSites(long long frames) {
    const int n = std::min(gSiteCount.load(), kMaxSites);
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[std::size_t(i)] = i;
    // Skip operator new itself (the tracer is inlined into it).
    auto key = [](int i) {
        const Site& s = gSites[i];
        return std::vector<void*>(s.frames + std::min(1, s.depth), s.frames + s.depth);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    std::vector<std::pair<int, int>> groups;  // count, first site
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && key(order[std::size_t(j)]) == key(order[std::size_t(i)])) ++j;
        groups.emplace_back(j - i, order[std::size_t(i)]);
        i = j;
    }
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t g = 0; g < groups.size() && g < 40; ++g) {
        std::printf("allocation site: %.2f per frame\n", frames ? double(groups[g].first) / double(frames) : 0.0);
        const Site& s = gSites[groups[g].second];
        for (int f = 1; f < s.depth; ++f) printFrame(s.frames[f]);
    }
}

void countFrames(benchmark::State& state) {
    eng::World& world = eng::World::get();
    long long frames = 0;
    const bool sites = sitesWanted();
    if (sites) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder before tracing starts
        gSiteCount = 0;
        gTracing = true;
    }
    const long long before = gAllocations.load();
    for (auto _ : state) {
        world.step(kFrame);
        ++frames;
    }
    gTracing = false;
    const long long counted = gAllocations.load() - before;
    if (sites) printSites(frames);
    state.counters["allocs_per_frame"] = frames ? double(counted) / double(frames) : 0;
    world.reset();
    eng::Screen::setShown(true);
}

void BM_AllocationsLevel1Idle(benchmark::State& state) {
    startLevel("level_1");
    eng::World::get().stepSeconds(kLevel1WarmUp);
    countFrames(state);
}
BENCHMARK(BM_AllocationsLevel1Idle)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same with the HUD laid out and meshed each frame, as a window shows it.
void BM_AllocationsLevel1IdleShown(benchmark::State& state) {
    startLevel("level_1");
    eng::Screen::setShown(true);
    eng::World::get().stepFrames(30);
    eng::World::get().stepSeconds(kLevel1WarmUp);
    countFrames(state);
}
BENCHMARK(BM_AllocationsLevel1IdleShown)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_AllocationsLevel3Alarmed(benchmark::State& state) {
    startLevel("level_3");
    GameControll::gameControll->AttamptEnemy();
    eng::World::get().stepSeconds(kLevel3AlarmedWarmUp);
    countFrames(state);
}
BENCHMARK(BM_AllocationsLevel3Alarmed)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
