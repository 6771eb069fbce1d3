// Frame rate of the game in its window: level 3 (the night town) on its
// lobby, through the scope while the shoot button is held, back in cover
// after that first shot (the street alarmed), and an empty frame (a
// camera's clear and nothing else). Each frame is one pass of the game's loop: events, logic, drawing
// and the swap; the world steps with a fixed 1/60 s so every run shows the
// same pictures. Counters: fps (frames over wall time), frame-time
// percentiles in ms, and cpu_ms, the CPU time of all the process's threads
// (the rasterizer's too) per frame. Needs a display; under software GL:
//   bench/window_fps.sh build/rel            (Xvfb 1280x720, LP_NUM_THREADS=2)
// With MARKSMAN_BENCH_SHOTS=DIR each view's last frame is kept as DIR/NAME.png,
// to compare the pictures of two builds.
#include <benchmark/benchmark.h>

#include "BenchDataFolder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Frontend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/level/MainUI.h"
#include "game/player/CameraControll.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFinger = 0;

enum class View { Empty, Lobby, Cover, Scope };

std::unique_ptr<eng::Frontend> openWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run (bench/window_fps.sh)");
        return nullptr;
    }
    auto window = eng::makeWindowFrontend();
    if (!window || !window->open(eng::FrontendOptions{})) {
        state.SkipWithError("cannot open a window");
        return nullptr;
    }
    return window;
}

CameraControll* rifle() {
    eng::Camera* cam = eng::Camera::main();
    return cam ? cam->gameObject().getComponent<CameraControll>() : nullptr;
}

// Puts level 3 into the view to measure; false if the game did not get there.
bool enter(View view, eng::Frontend& window) {
    auto& world = eng::World::get();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            window.pumpEvents();
            world.step(kFrame);
            window.render();
        }
    };
    if (view == View::Empty) {
        eng::GameObject* go = world.createObject("Main Camera");
        go->setTag("MainCamera");
        auto* cam = go->addComponent<eng::Camera>();
        cam->clearFlags = eng::CameraClearFlags::SolidColor;
        frames(5);
        return true;
    }
    bench::freshDataFolder("marksman-bench-window");
    eng::Random::seed(0);
    eng::SceneManager::loadSceneNow("boot");
    world.step(kFrame);
    eng::SceneManager::loadSceneNow("level_3");
    frames(30);
    MainUI* hud = MainUI::mainUI.get();
    if (!hud || !rifle()) return false;
    if (view == View::Lobby) return rifle()->operState == CameraControll::StateOperType::idle;
    eng::GameObject* shoot = hud->gameObject().findChild("SHOT_Button");
    auto* shootRect = shoot ? shoot->getComponent<eng::RectTransform>() : nullptr;
    if (!shootRect) return false;
    // Held down: the rifle zooms in (the lobby goes) and stays in the scope
    // until the finger lifts.
    eng::Input::pressTouch(kFinger, shootRect->screenRect().center());
    for (int i = 0; i < 120 && rifle()->operState != CameraControll::StateOperType::aiming; ++i) frames(1);
    frames(10);
    if (view == View::Scope) return rifle()->operState == CameraControll::StateOperType::aiming;
    // The shot (into a wall) alarms the street; the rifle goes back to cover.
    eng::Input::releaseTouch(kFinger);
    for (int i = 0; i < 300 && rifle()->operState != CameraControll::StateOperType::idle; ++i) frames(1);
    frames(60);
    return rifle()->operState == CameraControll::StateOperType::idle;
}

// CPU time of every thread of the process (the rasterizer's too): the work a
// frame costs, which a busy machine stretches less than the wall clock.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

const char* name(View v) {
    switch (v) {
        case View::Empty: return "empty";
        case View::Lobby: return "lobby";
        case View::Cover: return "cover";
        case View::Scope: return "scope";
    }
    return "view";
}

void BM_Window(benchmark::State& state, View view) {
    eng::Debug::setEcho(false);
    auto& world = eng::World::get();
    world.reset();
    auto window = openWindow(state);
    if (!window) {
        for (auto _ : state) {
        }
        return;
    }
    const bool there = enter(view, *window);
    if (!there) state.SkipWithError("the level did not reach the view");
    std::vector<double> ms;
    ms.reserve(size_t(state.max_iterations));
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const auto t0 = clock::now();
        window->pumpEvents();
        world.step(kFrame);
        window->render();
        ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    }
    const double wall = std::chrono::duration<double>(clock::now() - start).count();
    const double cpu = processCpuSeconds() - cpuStart;
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size() - 1) + 0.5))]; };
        state.counters["fps"] = double(ms.size()) / wall;
        state.counters["cpu_ms"] = cpu * 1000.0 / double(ms.size());
        state.counters["p50_ms"] = pct(0.50);
        state.counters["p90_ms"] = pct(0.90);
        state.counters["p99_ms"] = pct(0.99);
        state.counters["max_ms"] = ms.back();
    }
    if (const char* shots = std::getenv("MARKSMAN_BENCH_SHOTS"); shots && *shots)
        window->screenshot((std::filesystem::path(shots) / (std::string(name(view)) + ".png")).string());
    if (view == View::Scope) eng::Input::releaseTouch(kFinger);
    world.reset();
    window.reset();
}

BENCHMARK_CAPTURE(BM_Window, EmptyFrame, View::Empty)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, Level3Lobby, View::Lobby)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, Level3Cover, View::Cover)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, Level3Scope, View::Scope)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
