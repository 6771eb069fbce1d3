// Heap allocations in a steady frame: level 1 idle (nobody alarmed yet) and
// level 3 after the alarm, headless. Every operator new of the program is
// counted while the timed frames run; the counter allocs_per_frame is the
// average over them.
// The counting operator new pairs with free() by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "Allocations.h"

#include "engine/core/Screen.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "game/core/GameControll.h"

namespace {
std::atomic<long long> gAllocations{0};
}

long long benchAllocations() { return gAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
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
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "marksman-bench-allocations";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::Paths::setPersistentDataPath(dir.string());
    eng::World& world = eng::World::get();
    world.reset();
    eng::Screen::setShown(false);
    eng::SceneManager::loadSceneNow("boot");
    world.step(kFrame);
    eng::SceneManager::loadSceneNow(level);
    world.stepSeconds(1.0f);
}

void countFrames(benchmark::State& state) {
    eng::World& world = eng::World::get();
    long long frames = 0;
    const long long before = gAllocations.load();
    for (auto _ : state) {
        world.step(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(gAllocations.load() - before) / double(frames) : 0;
    world.reset();
    eng::Screen::setShown(true);
}

void BM_AllocationsLevel1Idle(benchmark::State& state) {
    startLevel("level_1");
    countFrames(state);
}
BENCHMARK(BM_AllocationsLevel1Idle)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_AllocationsLevel3Alarmed(benchmark::State& state) {
    startLevel("level_3");
    GameControll::gameControll->AttamptEnemy();
    eng::World::get().stepSeconds(2.0f);
    countFrames(state);
}
BENCHMARK(BM_AllocationsLevel3Alarmed)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
