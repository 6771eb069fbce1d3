// Level session costs: starting a level with many enemies (count, police,
// snipers, keys) and the bullet-ray hit rules run on every hit.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "game/core/GameControll.h"
#include "game/core/SessionBandit.h"
#include "game/core/StaticFunction.h"

namespace {

// The least a SessionBandit can be, an event and two empty overrides, so the level-start figure
// holds no enemy logic of its own.
class BenchBandit : public eng::Component, public SessionBandit {
public:
    eng::Event<> dead;
    eng::Event<>& deadEvent() override { return dead; }
    void setKeyFalse() override {}
    void setTwiseShow() override {}
};

// Each iteration rebuilds the world with the timer paused, so only creating GameControll and the
// first 1/60 s step are counted. The argument is the number of enemies: 10, then 100.
void BM_SessionLevelStart(benchmark::State& state) {
    eng::Paths::setPersistentDataPath("/tmp/marksman-bench-session");
    const int enemies = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        eng::World::get().reset();
        eng::GameObject* level = eng::createObject("Level_objects");
        eng::GameObject* enemy = eng::createObject("enemy", &level->transform());
        for (int i = 0; i < enemies; ++i)
            eng::createObject("bandit", &enemy->transform())->addComponent<BenchBandit>();
        state.ResumeTiming();
        // Added last, so the enemies are already in place when it starts.
        eng::createObject("GameControll")->addComponent<GameControll>();
        eng::World::get().step(1.0f / 60.0f);
    }
    eng::World::get().reset();
}
BENCHMARK(BM_SessionLevelStart)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The name and tag are set once, outside the loop, so the figure is for the two checks alone.
// DoNotOptimize keeps the compiler from dropping results nobody reads.
void BM_SessionHitFilters(benchmark::State& state) {
    eng::World::get().reset();
    eng::GameObject* go = eng::createObject("bandit_hat_forShotRB");
    go->setTag("car");
    for (auto _ : state) {
        benchmark::DoNotOptimize(StaticFunction::isSkippedShot(go->transform()));
        benchmark::DoNotOptimize(StaticFunction::isBreakAfterShot(go->transform()));
    }
    eng::World::get().reset();
}
BENCHMARK(BM_SessionHitFilters);

}  // namespace
