// Frame cost of the runtime itself: many components with empty hooks, many
// sequences waiting on frames.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace {

// Times whole world frames over many trivial components, so the result is the runtime's own
// overhead. One benchmark uses components without hooks, the other sequences that wake and wait
// again. Both step once before timing to leave first-frame work out.
class Idle : public eng::Component {};

class Waiter : public eng::Component {
public:
    void start() override { startSequence(loop()); }
    eng::Task loop() {
        // Never finishes, so each sequence still has a wait pending in every timed frame.
        for (;;) co_await eng::NextFrame();
    }
};

void BM_FrameWith10kIdleComponents(benchmark::State& state) {
    eng::Debug::setEcho(false);
    auto& w = eng::World::get();
    w.reset();
    for (int i = 0; i < 10000; ++i) w.createObject("idle")->addComponent<Idle>();
    w.step(1.0f / 60);
    for (auto _ : state) w.step(1.0f / 60);
    state.SetLabel("per frame, 10,000 components");
    w.reset();
}
BENCHMARK(BM_FrameWith10kIdleComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000Sequences(benchmark::State& state) {
    eng::Debug::setEcho(false);
    auto& w = eng::World::get();
    w.reset();
    for (int i = 0; i < 1000; ++i) w.createObject("waiter")->addComponent<Waiter>();
    w.step(1.0f / 60);
    for (auto _ : state) w.step(1.0f / 60);
    state.SetLabel("per frame, 1,000 sequences waiting on frames");
    w.reset();
}
BENCHMARK(BM_FrameWith1000Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main for the benchmark program, so a second one linked in would clash.
BENCHMARK_MAIN();
