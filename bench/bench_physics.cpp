// Cost of the physics and navigation services the game leans on every frame:
// bullets' ray casts in a dressed level, and a crowd of walking bandits.
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurfaceSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace eng;

// 500 colliders scattered over a 60 x 60 town block: boxes and spheres.
void buildLevel() {
    // The fixed seed gives the same town on every run. The rays are drawn later from the same
    // generator, so adding or removing a draw here changes them too.
    Random::seed(7);
    for (int i = 0; i < 500; ++i) {
        GameObject* go = World::get().createObject("prop" + std::to_string(i));
        go->transform().setPosition({Random::range(-30.0f, 30.0f), Random::range(0.0f, 6.0f), Random::range(-30.0f, 30.0f)});
        // Odd indices become cubes and even ones spheres, 250 of each.
        if (i % 2) go->addComponent<BoxCollider>()->size = Vec3(Random::range(0.5f, 3.0f));
        else go->addComponent<SphereCollider>()->radius = Random::range(0.3f, 1.5f);
    }
}

void BM_ThousandRaysOf3UnitsAmong500Colliders(benchmark::State& state) {
    Debug::setEcho(false);
    World::get().reset();
    buildLevel();
    // Steps once so that the first-frame work for 500 new objects falls outside the timed loop.
    World::get().step(1.0f / 60);
    std::vector<Vec3> origins, dirs;
    for (int i = 0; i < 1000; ++i) {
        origins.push_back({Random::range(-30.0f, 30.0f), Random::range(0.0f, 6.0f), Random::range(-30.0f, 30.0f)});
        Vec3 d(Random::range(-1.0f, 1.0f), Random::range(-0.3f, 0.3f), Random::range(-1.0f, 1.0f));
        // A vector close to zero length cannot be normalised reliably, so it is replaced by a
        // plain forward direction.
        dirs.push_back(glm::length(d) > 0.01f ? glm::normalize(d) : Vec3(0, 0, 1));
    }
    // Summed over all iterations and handed to DoNotOptimize, so the compiler cannot drop the
    // casts.
    size_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) hits += Physics::raycastAll(origins[size_t(i)], dirs[size_t(i)], 3.0f).size();
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel("1,000 raycastAll calls per iteration (target: under 1 ms)");
    World::get().reset();
}
BENCHMARK(BM_ThousandRaysOf3UnitsAmong500Colliders)->Unit(benchmark::kMicrosecond);

void BM_FiftyAgentsStepOneFrame(benchmark::State& state) {
    Debug::setEcho(false);
    World::get().reset();
    GameObject* floor = World::get().createObject("floor");
    floor->addComponent<NavMeshSurfaceSource>()->size = {60, 0.2f, 60};
    for (int i = 0; i < 12; ++i) {
        GameObject* block = World::get().createObject("house");
        // Lays the houses out in four columns and three rows, 10 units apart. For i = 6 the column
        // is 2 and the row 1, which gives x = 0 and z = 0. With sides of 4 this leaves lanes 6
        // units wide.
        block->transform().setPosition({-20.0f + 10.0f * float(i % 4), 1.5f, -10.0f + 10.0f * float(i / 4)});
        auto* src = block->addComponent<NavMeshSurfaceSource>();
        src->walkable = false;
        src->size = {4, 3, 4};
    }
    // Runs once the floor and all houses exist, and before any agent asks for a path.
    NavMesh::rebuild();
    Random::seed(3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = World::get().createObject("bandit");
        // The agents start in a row at z = -28, clear of the houses, whose nearest row is centred
        // at z = -10.
        go->transform().setPosition({Random::range(-28.0f, 28.0f), 0.1f, -28.0f});
        agents.push_back(go->addComponent<NavMeshAgent>());
    }
    auto retarget = [&] {
        for (auto* a : agents) a->setDestination({Random::range(-28.0f, 28.0f), 0, Random::range(-28.0f, 28.0f)});
    };
    retarget();
    NavigationSystem* nav = World::get().system<NavigationSystem>();
    int frame = 0;
    for (auto _ : state) {
        nav->update(1.0f / 60);
        // Every 600 frames, 10 simulated seconds, the agents get new targets so that they do not
        // all arrive and stand still. Choosing targets is kept out of the timing.
        if (++frame % 600 == 0) {
            state.PauseTiming();
            retarget();
            state.ResumeTiming();
        }
    }
    state.SetLabel("one frame of 50 walking agents (target: under 0.5 ms)");
    World::get().reset();
}
BENCHMARK(BM_FiftyAgentsStepOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
