// Cost of the animation services in one frame: animators stepping a bandit-
// like graph with clip events and bone poses, and many tweens running.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

// Measures animation and tween updates on a fixed population. The benchmarks reset the shared
// World, build their objects outside the timed loop, then call one system's update directly, so
// the loop leaves out the rest of a frame. The two animator benchmarks share one graph, whose clip
// event reaches this component by its registered method name. They reset the World again at the
// end so that nothing carries over.
class ShotListener : public eng::Component {
public:
    int shots = 0;
    void effectShotPlay() { ++shots; }
};
ENG_COMPONENT(ShotListener) { t.method("effectShotPlay", &ShotListener::effectShotPlay); }

// Idle leaves only through the shot trigger, and shoot returns by itself at exit time 1. The event
// function must match the name registered for ShotListener, and the bone names match the child
// objects that the first benchmark creates.
const char* kGraph = R"({
  "parameters": [{"name": "shot", "type": "Trigger"}, {"name": "idleSpeed", "type": "Float", "default": 1}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "speedParameter": "idleSpeed",
     "clip": {"name": "idle", "length": 2, "loop": true,
              "bones": {"spine1": [[0, 0, 0, 0], [1, 5, 0, 0], [2, 0, 0, 0]], "head": [[0, 0, 0, 0], [2, 0, 20, 0]]}},
     "transitions": [{"to": "shoot", "conditions": [{"parameter": "shot", "mode": "If"}], "duration": 0.1}]},
    {"name": "shoot",
     "clip": {"name": "rifle_shoot", "length": 0.5, "events": [{"time": 0.1, "function": "effectShotPlay"}],
              "bones": {"spine1": [[0, 0, 0, 0], [0.5, -10, 0, 0]]}},
     "transitions": [{"to": "idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}]}]})";

void BM_100AnimatorsOneFrame(benchmark::State& state) {
    eng::Debug::setEcho(false);
    auto& w = eng::World::get();
    w.reset();
    auto graph = eng::AnimatorController::fromJson(eng::Json::parse(kGraph), "bench");
    std::vector<eng::Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        eng::GameObject* go = w.createObject("bandit");
        go->addComponent<ShotListener>();
        eng::GameObject* spine = w.createObject("spine1", &go->transform());
        w.createObject("head", &spine->transform());
        auto* a = go->addComponent<eng::Animator>();
        a->setController(graph);
        // Speeds run from 0.5 for the first animator to 0.995 for the last, so the crowd does not
        // step through idle in unison.
        a->setFloat("idleSpeed", 0.5f + 0.005f * float(i));
        animators.push_back(a);
    }
    auto* sys = w.system<eng::AnimatorSystem>();
    // The frame count modulo 100 walks through the animators in creation order, one trigger per
    // frame.
    int frame = 0;
    for (auto _ : state) {
        // Every animator shoots about once a second.
        animators[size_t(frame % 100)]->setTrigger("shot");
        sys->update(1.0f / 60);
        ++frame;
    }
    state.SetLabel("per frame, 100 animators with events and poses");
    w.reset();
}
BENCHMARK(BM_100AnimatorsOneFrame)->Unit(benchmark::kMicrosecond);

// No trigger is set here, so the animators stay in idle, and no bone objects are created.
void BM_100AnimatorsHeadless(benchmark::State& state) {
    eng::Debug::setEcho(false);
    auto& w = eng::World::get();
    w.reset();
    auto graph = eng::AnimatorController::fromJson(eng::Json::parse(kGraph), "bench");
    for (int i = 0; i < 100; ++i) {
        eng::GameObject* go = w.createObject("bandit");
        go->addComponent<ShotListener>();
        go->addComponent<eng::Animator>()->setController(graph);
    }
    eng::Animator::setPosesEnabled(false);
    auto* sys = w.system<eng::AnimatorSystem>();
    for (auto _ : state) sys->update(1.0f / 60);
    // The switch is static, not per animator, so it must be turned back on or later benchmarks in
    // this process would run without poses.
    eng::Animator::setPosesEnabled(true);
    state.SetLabel("per frame, 100 animators, poses off");
    w.reset();
}
BENCHMARK(BM_100AnimatorsHeadless)->Unit(benchmark::kMicrosecond);

void BM_1000TweensOneFrame(benchmark::State& state) {
    eng::Debug::setEcho(false);
    auto& w = eng::World::get();
    w.reset();
    for (int i = 0; i < 1000; ++i) {
        eng::GameObject* go = w.createObject("mover");
        // A single 2-second move would be over after 120 updates of 1/60 s. Looping back and forth
        // keeps all 1,000 tweens busy however many iterations run.
        eng::Tweens::move(go->transform(), {10, 0, float(i)}, 2.0f)->setLoops(-1, eng::LoopType::Yoyo);
    }
    auto* sys = w.system<eng::TweenSystem>();
    // One whole frame first keeps the start-up work of the new objects out of the timing.
    w.step(1.0f / 60);
    for (auto _ : state) sys->update(1.0f / 60);
    state.SetLabel("per frame, 1,000 move tweens");
    w.reset();
}
BENCHMARK(BM_1000TweensOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
