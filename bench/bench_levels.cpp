// Level costs: one frame of logic and physics in level 3 after the alarm
// (bandits running, shooting and taking cover among walking civilians, no
// drawing), and the time from the boot scene to the first playable frame of
// level 1 on a fresh data folder.
#include <benchmark/benchmark.h>

#include "BenchDataFolder.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"
#include "game/dev/AutoplayBot.h"
#include "game/player/CameraControll.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using bench::freshDataFolder;

// The level can be played: its rifle is set up and takes input.
bool playable() {
    eng::Camera* cam = eng::Camera::main();
    CameraControll* rifle = cam ? cam->gameObject().getComponent<CameraControll>() : nullptr;
    return GameControll::gameControll && rifle && rifle->immOperator();
}

void BM_Level3FrameAfterAlarm(benchmark::State& state) {
    eng::Screen::setShown(false);  // headless, as the game runs it: no UI drawing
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
    eng::Screen::setShown(true);
    world.reset();
}
BENCHMARK(BM_Level3FrameAfterAlarm)->Iterations(600)->Unit(benchmark::kMillisecond);

// Loading level 3 (the tables already read at boot), on one frame as
// loadSceneNow does: the navigation mesh comes from its shipped tile, as on
// a first start (the tiles kept in memory are forgotten before each load).
void BM_LoadLevel3Scene(benchmark::State& state) {
    freshDataFolder("marksman-bench-levels");
    eng::World& world = eng::World::get();
    world.reset();
    eng::SceneManager::loadSceneNow("boot");
    world.step(kFrame);
    for (auto _ : state) {
        state.PauseTiming();
        eng::SceneManager::loadSceneNow("boot");
        eng::NavMeshCache::clear();
        state.ResumeTiming();
        eng::SceneManager::loadSceneNow("level_3");
    }
    world.reset();
}
BENCHMARK(BM_LoadLevel3Scene)->Iterations(5)->Unit(benchmark::kMillisecond);

// Level 3 on its win window: every bandit shot (ragdolls down), the window
// open; one frame of logic and physics, ten seconds after the last kill.
void BM_Level3FrameOnWinScreen(benchmark::State& state) {
    eng::Screen::setShown(false);  // headless, as the game runs it: no UI drawing
    freshDataFolder("marksman-bench-levels");
    eng::World& world = eng::World::get();
    world.reset();
    eng::SceneManager::loadSceneNow("boot");
    world.step(kFrame);
    eng::SceneManager::loadSceneNow("level_3");
    world.stepFrames(10);
    eng::GameObject* level = eng::GameObject::find("Level_objects");
    eng::GameObject* enemy = level ? level->findChild("enemy") : nullptr;
    if (enemy)
        for (BanditBase* b : enemy->getComponentsInChildren<BanditBase>()) {
            eng::RaycastHit hit;
            hit.transform = b->transform().find("root/hips/spine1");
            b->addDamage(hit, b->transform().position() + eng::Vec3(0, 0, -10), 1000);
        }
    world.stepSeconds(10.0f);
    for (auto _ : state) world.step(kFrame);
    int awake = 0, bodies = 0;
    for (eng::Rigidbody* b : eng::findObjectsOfType<eng::Rigidbody>()) {
        if (b->isKinematic) continue;
        ++bodies;
        awake += b->isSleeping() ? 0 : 1;
    }
    state.counters["ragdoll_bodies"] = bodies;
    state.counters["awake"] = awake;
    eng::Screen::setShown(true);
    world.reset();
}
BENCHMARK(BM_Level3FrameOnWinScreen)->Iterations(600)->Unit(benchmark::kMillisecond);

// A first start asks for agreement (the notices of the boot scene, then the
// privacy window over level 1): a player who taps each at once.
bool tapFirstStartNotice() {
    static const char* const kNotices[][2] = {
        {"UserInfo", "Shiming/Panel/Shiming_OK"},
        {"UserInfo", "UserPanel/Panel/AGREE_Button"},
        {"UserInfo", "Permissions/Panel/PERMISSION_OK"},
        {"PRIVACY_window", "ACCEPT_Button"},
    };
    for (const auto& [window, path] : kNotices) {
        eng::GameObject* w = eng::GameObject::find(window);
        eng::GameObject* button = w ? w->findChild(path) : nullptr;
        eng::Button* b = button && button->activeInHierarchy() ? button->getComponent<eng::Button>() : nullptr;
        if (b && b->interactable) {
            b->press();
            return true;
        }
    }
    return false;
}

void BM_BootToFirstPlayableFrame(benchmark::State& state) {
    eng::World& world = eng::World::get();
    int frames = 0, taps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshDataFolder("marksman-bench-boot");
        world.reset();
        state.ResumeTiming();
        eng::SceneManager::loadSceneNow("boot");
        frames = taps = 0;
        while (!(eng::SceneManager::activeSceneName() == "level_1" && playable()) && frames < 1200) {
            world.step(kFrame);
            ++frames;
            taps += tapFirstStartNotice() ? 1 : 0;
        }
    }
    // The boot loader's own wait (1.3 s) is played as headless frames here.
    state.counters["frames"] = frames;
    state.counters["simulated_s"] = frames * kFrame;
    state.counters["taps"] = taps;
    state.counters["playable"] = eng::SceneManager::activeSceneName() == "level_1" && playable();
    world.reset();
}
BENCHMARK(BM_BootToFirstPlayableFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// The headless autoplay speed: the bot plays from boot through levels 1 to 3
// (until level 4 starts) as `marksman --headless --autoplay` does; the
// counter sim_over_wall is game time over wall time.
void BM_AutoplayLevels1To3Headless(benchmark::State& state) {
    eng::World& world = eng::World::get();
    double simulated = 0, wall = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshDataFolder("marksman-bench-autoplay");
        world.reset();
        eng::Random::seed(0);
        eng::Screen::setShown(false);
        eng::GameObject* bot = eng::createObject("AutoplayBot");
        bot->addComponent<AutoplayBot>();
        eng::dontDestroyOnLoad(bot);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        eng::SceneManager::loadSceneNow("boot");
        frames = 0;
        const int limit = 10 * 60 * 60;
        while (eng::SceneManager::activeSceneName() != "level_4" && frames < limit) {
            world.step(kFrame);
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames * double(kFrame);
    }
    eng::Screen::setShown(true);
    state.counters["simulated_s"] = simulated / double(state.iterations());
    state.counters["sim_over_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["reached_level_4"] = eng::SceneManager::activeSceneName() == "level_4";
    world.reset();
}
BENCHMARK(BM_AutoplayLevels1To3Headless)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
