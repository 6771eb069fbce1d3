// Frame cost (logic and physics) of a street's cars: `cars` traffic cars on
// Bezier roads and as many parked cars, the shipped prefabs stepped as the
// game steps them. The cost the cars add is the figure at cars:10 less the
// one at cars:0 (the same street, empty).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/BezierPathComponent.h"
#include "game/audio/SoundControll.h"
#include "game/vehicles/CarCityBezier.h"

namespace {

bool street(int cars) {
    auto& world = eng::World::get();
    world.reset();
    eng::Resources::setContentDir(MARKSMAN_CONTENT_DIR);
    eng::GameObject* ground = eng::createObject("ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<eng::BoxCollider>()->size = eng::Vec3(200, 1, 200);
    eng::createObject("Sound")->addComponent<SoundControll>();
    eng::GameObject* level = eng::createObject("Level_objects");
    eng::GameObject* traffic = eng::Resources::loadPrefab("prefab/Cars/Car_city_bezier");
    eng::GameObject* parked = eng::Resources::loadPrefab("prefab/Cars/Car_parked");
    if (!traffic || !parked) return false;
    for (int i = 0; i < cars; ++i) {
        const float z = float(i) * 6.0f;
        eng::GameObject* road = eng::createObject("road_" + std::to_string(i), &level->transform());
        auto* path = road->addComponent<eng::BezierPathComponent>();
        path->anchors = {{-60, 0, z}, {0, 0, z + 2}, {60, 0, z}};
        eng::GameObject* car = eng::instantiateInactive(*traffic, &level->transform());
        auto* c = car->getComponent<CarCityBezier>();
        c->_way = path;
        c->waitStart = 0;
        car->setActive(true);
        eng::GameObject* still = eng::instantiateInactive(*parked, &level->transform());
        still->transform().setPosition({70, 0, z});
        still->setActive(true);
    }
    world.stepFrames(30);
    return true;
}

void BM_StreetCarsOneFrame(benchmark::State& state) {
    eng::Debug::setEcho(false);
    if (!street(int(state.range(0)))) {
        state.SkipWithError("no car prefabs");
        return;
    }
    auto& world = eng::World::get();
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.counters["cars"] = double(2 * state.range(0));
    world.reset();
}
BENCHMARK(BM_StreetCarsOneFrame)->ArgName("cars")->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
