// A level loaded the way the game loads one (loadSceneAsync from the boot
// scene), frame by frame: the longest frame while it loads, which is what a
// player sees as a hitch, and the wall time from the request to the frame
// that has run the new scene's first Start calls (best of the iterations).
// The main thread's processor time of its longest frame is printed beside
// the wall time, which a busy machine stretches.
#include <benchmark/benchmark.h>

#include "BenchDataFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include <time.h>

#include "engine/core/Debug.h"
#include "engine/core/JsonReader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/platform/Paths.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using bench::freshDataFolder;

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// This thread's processor time: what the main thread spends on a frame,
// whatever else the machine (or a worker of ours) runs meanwhile.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void sceneLoadAsync(benchmark::State& state, const std::string& scene) {
    eng::Screen::setShown(false);  // headless, as the game runs it
    eng::Debug::setEcho(false);
    freshDataFolder("marksman-bench-scene-load");
    eng::World& world = eng::World::get();
    // The quietest iteration's figures: the machine's other work only adds.
    double longest = 1e9, longestCpu = 1e9, total = 1e9;
    int frames = 0;
    bool loaded = true;
    // Each of the first frames' wall time (its quietest iteration): where a
    // long frame sits among the request, build and Start frames.
    constexpr int kShownFrames = 4;
    double frameWall[kShownFrames] = {1e9, 1e9, 1e9, 1e9};
    double frameCpu[kShownFrames] = {1e9, 1e9, 1e9, 1e9};
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        eng::SceneManager::loadSceneNow("boot");
        world.step(kFrame);
        eng::NavMeshCache::clear();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        auto op = eng::SceneManager::loadSceneAsync(scene);
        frames = 0;
        double worst = 0, worstCpu = 0;
        // The frame after activation runs the new objects' Start.
        bool startsRun = false;
        while (!startsRun && frames < 600) {
            startsRun = op->isDone();
            auto t = std::chrono::steady_clock::now();
            double cpu = threadCpuMs();
            world.step(kFrame);
            const double wall = msSince(t);
            worst = std::max(worst, wall);
            if (frames < kShownFrames) frameWall[frames] = std::min(frameWall[frames], wall);
            const double used = threadCpuMs() - cpu;
            worstCpu = std::max(worstCpu, used);
            if (frames < kShownFrames) frameCpu[frames] = std::min(frameCpu[frames], used);
            ++frames;
        }
        total = std::min(total, msSince(start));
        longest = std::min(longest, worst);
        longestCpu = std::min(longestCpu, worstCpu);
        loaded = loaded && op->isDone() && !op->failed() && eng::SceneManager::activeSceneName() == scene;
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_main_cpu_ms"] = longestCpu;
    state.counters["total_ms"] = total;
    state.counters["frames"] = frames;
    for (int i = 0; i < std::min(frames, kShownFrames); ++i) {
        state.counters["frame" + std::to_string(i + 1) + "_ms"] = frameWall[i];
        state.counters["frame" + std::to_string(i + 1) + "_main_cpu_ms"] = frameCpu[i];
    }
    state.counters["loaded"] = loaded;
    eng::Screen::setShown(true);
    eng::Debug::setEcho(true);
    world.reset();
}

void BM_LoadSceneAsyncLevel3(benchmark::State& state) { sceneLoadAsync(state, "level_3"); }
BENCHMARK(BM_LoadSceneAsyncLevel3)->Iterations(5)->Unit(benchmark::kMillisecond);

// The biggest shipped scene file.
void BM_LoadSceneAsyncLevel38(benchmark::State& state) { sceneLoadAsync(state, "level_38"); }
BENCHMARK(BM_LoadSceneAsyncLevel38)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The biggest scene file's text parsed the way the loader's worker parses it,
// beside nlohmann's own parser.
std::string level38Text() {
    std::string text;
    eng::JsonReader::readFile(eng::SceneManager::sceneFile("level_38"), text);
    return text;
}

void BM_ParseLevel38Nlohmann(benchmark::State& state) {
    const std::string text = level38Text();
    for (auto _ : state) {
        eng::Json doc = eng::Json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        doc = eng::Json();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_ParseLevel38Nlohmann)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ParseLevel38JsonReader(benchmark::State& state) {
    const std::string text = level38Text();
    bool fast = true;
    for (auto _ : state) {
        eng::Json doc;
        fast = eng::JsonReader::parseFast(text, doc) && fast;
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        doc = eng::Json();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(text.size()) / 1e6;
    state.counters["fast_way"] = fast;
}
BENCHMARK(BM_ParseLevel38JsonReader)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
