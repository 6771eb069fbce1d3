// Level costs: one frame of logic and physics in level 3 after the alarm
// (bandits running, shooting and taking cover among walking civilians, no
// drawing), and the time from the boot scene to the first playable frame of
// level 1 on a fresh data folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "game/core/GameControll.h"
#include "game/player/CameraControll.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void freshDataFolder(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::Paths::setPersistentDataPath(dir.string());
}

// The level can be played: its rifle is set up and takes input.
bool playable() {
    eng::Camera* cam = eng::Camera::main();
    CameraControll* rifle = cam ? cam->gameObject().getComponent<CameraControll>() : nullptr;
    return GameControll::gameControll && rifle && rifle->immOperator();
}

void BM_Level3FrameAfterAlarm(benchmark::State& state) {
    freshDataFolder("marksman-bench-levels");
    eng::World& world = eng::World::get();
    world.reset();
    // The boot scene loads the tables the level reads.
    eng::SceneManager::loadSceneNow("boot");
    world.step(kFrame);
    eng::SceneManager::loadSceneNow("level_3");
    world.stepFrames(10);
    GameControll::gameControll->AttamptEnemy();
    // Let everybody react: bandits on their attack paths, civilians fleeing.
    world.stepSeconds(2.0f);
    for (auto _ : state) world.step(kFrame);
    state.counters["bandits_alarmed"] = GameControll::gameControll && GameControll::gameControll->IsAttempt();
    world.reset();
}
BENCHMARK(BM_Level3FrameAfterAlarm)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_BootToFirstPlayableFrame(benchmark::State& state) {
    eng::World& world = eng::World::get();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshDataFolder("marksman-bench-boot");
        world.reset();
        state.ResumeTiming();
        eng::SceneManager::loadSceneNow("boot");
        frames = 0;
        while (!(eng::SceneManager::activeSceneName() == "level_1" && playable()) && frames < 600) {
            world.step(kFrame);
            ++frames;
        }
    }
    // The boot loader's own wait (1.3 s) is played as headless frames here.
    state.counters["frames"] = frames;
    state.counters["simulated_s"] = frames * kFrame;
    world.reset();
}
BENCHMARK(BM_BootToFirstPlayableFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
