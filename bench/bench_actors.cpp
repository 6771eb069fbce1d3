// Frame cost of a busy street: alarmed bandits running attack paths and
// shooting from cover, civilians fleeing, all on their primitive rigs with
// animators and kinematic ragdoll bones, stepped as the game steps them;
// on plain ground (straight-line walks) and on a baked navigation mesh.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurfaceSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/GameControll.h"
#include "game/vehicles/WayPointManager.h"

namespace {

eng::GameObject* pathOf(eng::Transform& parent, const std::string& name, std::initializer_list<std::pair<std::string, eng::Vec3>> points) {
    eng::GameObject* p = eng::createObject(name, &parent);
    p->addComponent<WayPointManager>();
    for (const auto& [n, at] : points) eng::createObject(n, &p->transform())->transform().setPosition(at);
    return p;
}

// `bandits` bandits and as many civilians, alarmed; answers the controller.
GameControll* busyStreet(int bandits, bool onMesh) {
    auto& world = eng::World::get();
    world.reset();
    eng::Resources::setContentDir(MARKSMAN_CONTENT_DIR);
    if (onMesh) {
        eng::GameObject* ground = eng::createObject("ground");
        ground->transform().setPosition({0, -0.5f, 10});
        ground->addComponent<eng::BoxCollider>()->size = eng::Vec3(120, 1, 80);
        ground->addComponent<eng::NavMeshSurfaceSource>();
        if (!eng::NavMesh::rebuild()) return nullptr;
    }
    eng::GameObject* level = eng::createObject("Level_objects");
    eng::GameObject* enemy = eng::createObject("enemy", &level->transform());
    eng::GameObject* bandit = eng::Resources::loadPrefab("prefab/Bandits/bandit_rifle");
    eng::GameObject* civil = eng::Resources::loadPrefab("prefab/Civilians/civil_man_walk");
    if (!bandit || !civil) return nullptr;
    for (int i = 0; i < bandits; ++i) {
        const float x = float(i % 10) * 3.0f, z = float(i / 10) * 3.0f;
        eng::GameObject* attack = pathOf(level->transform(), "attack_" + std::to_string(i),
                                         {{"p", {x, 0, z + 4}}, {"s2", {x + 1, 0, z + 6}}, {"cl", {x, 0, z + 9}}});
        eng::GameObject* b = eng::instantiateInactive(*bandit, &enemy->transform());
        b->transform().setPosition({x, 0, z});
        auto* bb = b->getComponent<BanditBase>();
        bb->banditAttemptType = BanditBase::attemptType::run;
        bb->speedAttempy = 3;
        bb->wayPointsAttempt = attack;
        b->setActive(true);

        eng::GameObject* escape = pathOf(level->transform(), "escape_" + std::to_string(i),
                                         {{"e1", {x - 20, 0, z}}, {"e2", {x - 20, 0, z + 20}}});
        eng::GameObject* c = eng::instantiateInactive(*civil, &enemy->transform());
        c->transform().setPosition({x - 15, 0, z});
        auto* cb = c->getComponent<CivilBase>();
        cb->civilAttemptType = CivilBase::CivilAttemptType::run;
        cb->wayPointsAttempt = escape;
        c->setActive(true);
    }
    eng::GameObject* go = eng::createObject("GameControll");
    auto* gc = go->addComponent<GameControll>();
    world.stepFrames(1);
    gc->OnAttemptEvent.raise();
    world.stepFrames(30);
    return gc;
}

void BM_AlarmedStreetOneFrame(benchmark::State& state) {
    eng::Debug::setEcho(false);
    if (!busyStreet(int(state.range(0)), state.range(1) != 0)) {
        state.SkipWithError("no actor prefabs or no navigation mesh");
        return;
    }
    auto& world = eng::World::get();
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.counters["actors"] = double(2 * state.range(0));
    world.reset();
}
// A fixed count of frames (ten seconds of play after the alarm): the street
// changes as the actors reach cover, so a count picked from the speed would
// measure a different stretch of play in each build.
BENCHMARK(BM_AlarmedStreetOneFrame)
    ->ArgNames({"bandits", "mesh"})
    ->ArgsProduct({{10, 30}, {0, 1}})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
