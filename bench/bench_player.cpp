// Rifle costs: one physics step of flying hero bullets (a sniper bullet and
// a buckshot's nine) over a street of colliders, and one frame of the
// sniper camera following a drag.
#include <benchmark/benchmark.h>

#include "engine/core/ContentLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundControll.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/GameSettingWeapon.h"
#include "game/player/CameraControll.h"
#include "game/player/HeroBulet.h"
#include "game/player/HeroController.h"

namespace {

// Builds a small playable scene around the hero rig and times world steps in it, either with
// bullets in flight or with a finger dragging the sniper camera. Both benchmarks call this builder
// first, since it resets the world and sets up the content path, weapon table, settings and sound
// before the rig and GameControll are created. The weapon table is static and is loaded only if it
// is not there yet.
void buildStreet(int colliders) {
    eng::World::get().reset();
    eng::Paths::setPersistentDataPath("/tmp/marksman-bench-player");
    eng::Resources::setContentDir(MARKSMAN_CONTENT_DIR);
    if (!GoogleSheetToJson::weaponConfig) GoogleSheetToJson::weaponConfigLocal();
    eng::createObject("Level_objects");
    eng::GameObject* settings = eng::createObject("settings");
    settings->addComponent<GameSetting>();
    settings->addComponent<GameSettingWeapon>();
    settings->addComponent<SoundControll>();
    // Houses and lamp posts on both sides of the firing line, none on it.
    for (int i = 0; i < colliders; ++i) {
        eng::GameObject* go = eng::createObject("house_" + std::to_string(i));
        const float side = i % 2 ? 6.0f : -6.0f;
        // The boxes are 3 wide and centred at x = 6 or -6, so they come no nearer than 4.5 to the
        // firing line at x = 0. Depth repeats after 200: numbers 1 and 201 share a spot, so 1,000
        // colliders stack five deep.
        go->transform().setPosition({side, 2, float(i % 200)});
        go->addComponent<eng::BoxCollider>()->size = eng::Vec3(3, 4, 0.8f);
    }
    eng::instantiate(*eng::Resources::loadPrefab("prefab/Player/Hero_rig"));
    eng::createObject("GameControll")->addComponent<GameControll>();
    eng::World::get().stepFrames(2);
}

// The bullet is created inactive, so a pellet's speed and weapon type are in place before
// setVector gives it a direction.
HeroBulet* launch(bool pellet) {
    eng::GameObject* go = eng::instantiateInactive(*eng::Resources::loadPrefab("VFX/hero_trail"));
    go->transform().setPosition({0, 2, 0});
    auto* b = go->getComponent<HeroBulet>();
    if (pellet) {
        b->setSpeed(8);
        b->setWeaponeType(CameraControll::WeaponeType::shotGun);
    }
    b->setVector({0, 0, 50});
    return b;
}

void BM_HeroBulletsPhysicsStep(benchmark::State& state) {
    const int bullets = int(state.range(0));
    buildStreet(int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<eng::GameObject*> flying;
        // Only the first bullet keeps the prefab's own speed and type; the others are set up as
        // pellets.
        for (int i = 0; i < bullets; ++i) flying.push_back(&launch(i > 0)->gameObject());
        state.ResumeTiming();
        // Ten physics steps of flight.
        eng::World::get().step(0.2f);
        state.PauseTiming();
        // Removes this round's bullets at once, so the next iteration does not step them as well.
        for (eng::GameObject* go : flying) eng::destroyImmediate(go);
        state.ResumeTiming();
    }
    // The factor 10 is the number of physics steps in the 0.2 s step above, so the two must change
    // together.
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()) * 10, benchmark::Counter::kIsRate);
    eng::World::get().reset();
}
// The first argument is the number of bullets, the second the number of colliders.
BENCHMARK(BM_HeroBulletsPhysicsStep)->Args({1, 200})->Args({9, 200})->Args({9, 1000})->Unit(benchmark::kMicrosecond);

void BM_SniperCameraDragFrame(benchmark::State& state) {
    buildStreet(50);
    eng::Input::pressTouch(0, {640, 360});
    eng::World::get().step(1.0f / 60.0f);
    float x = 640;
    for (auto _ : state) {
        // Moves 3 pixels a frame until past 700, then jumps back: 640 climbs to 703, and the next
        // frame is at 600.
        x = x > 700 ? 600 : x + 3;
        eng::Input::moveTouch(0, {x, 360});
        eng::World::get().step(1.0f / 60.0f);
    }
    eng::Input::releaseTouch(0);
    eng::World::get().reset();
}
BENCHMARK(BM_SniperCameraDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
