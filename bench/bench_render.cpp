// Frame time of a scene of 2,000 lit primitives (with a full-screen 2D layer
// on top, as a canvas would draw) at 1280x720. Needs a display; under
// software GL run:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/marksman_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchDataFolder.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Frontend.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Queues a full-screen translucent quad each frame, as a UI canvas would.
class FullScreenLayer : public eng::Component {
public:
    void lateUpdate() override {
        const eng::Vec2 c[4] = {{0, 0}, {0, 720}, {1280, 720}, {1280, 0}};
        eng::Draw2D::quad(c, {0.1f, 0.1f, 0.1f, 0.25f});
    }
};

void BM_RenderFrame2000Primitives(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run");
        for (auto _ : state) {
        }
        return;
    }
    eng::Debug::setEcho(false);
    auto window = eng::makeWindowFrontend();
    if (!window || !window->open(eng::FrontendOptions{})) {
        state.SkipWithError("cannot open a window");
        for (auto _ : state) {
        }
        return;
    }
    auto& w = eng::World::get();
    w.reset();
    auto* camGo = w.createObject("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform().setPosition({0, 25, -60});
    camGo->transform().setEulerAngles({20, 0, 0});
    camGo->addComponent<eng::Camera>();
    w.createObject("Sun")->addComponent<eng::Light>()->transform().setEulerAngles({50, -30, 0});
    const char* shapes[] = {"box", "sphere", "capsule", "cylinder"};
    for (int i = 0; i < 2000; ++i) {
        auto* go = w.createObject("prop");
        go->transform().setPosition({float(i % 50) * 2 - 50, 0.5f, float(i / 50) * 2});
        auto* r = go->addComponent<eng::MeshRenderer>();
        r->mesh = eng::Mesh::primitive(shapes[i % 4]);
        r->material().color = {float(i % 7) / 7, float(i % 5) / 5, float(i % 3) / 3, 1};
    }
    w.createObject("canvas")->addComponent<FullScreenLayer>();
    w.step(1.0f / 60);
    for (auto _ : state) {
        window->pumpEvents();
        w.step(1.0f / 60);
        window->render();
    }
    state.SetLabel("per frame: logic and drawing of 2,000 meshes and a full-screen 2D layer");
    w.reset();
}
BENCHMARK(BM_RenderFrame2000Primitives)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The CPU side of the mesh pass alone, no display needed: sorting 2,000
// renderers into instanced batches and filling their per-instance data.
void BM_RenderCollectBatches2000(benchmark::State& state) {
    eng::Debug::setEcho(false);
    auto& w = eng::World::get();
    w.reset();
    auto* camGo = w.createObject("Main Camera");
    camGo->transform().setPosition({0, 25, -60});
    camGo->transform().setEulerAngles({20, 0, 0});
    auto* cam = camGo->addComponent<eng::Camera>();
    const char* shapes[] = {"box", "sphere", "capsule", "cylinder"};
    for (int i = 0; i < 2000; ++i) {
        auto* go = w.createObject("prop");
        go->transform().setPosition({float(i % 50) * 2 - 50, 0.5f, float(i / 50) * 2});
        auto* r = go->addComponent<eng::MeshRenderer>();
        r->mesh = eng::Mesh::primitive(shapes[i % 4]);
        r->material().color = {float(i % 7) / 7, float(i % 5) / 5, float(i % 3) / 3, 1};
    }
    eng::MeshBatcher batcher;
    for (auto _ : state) {
        batcher.collect(*cam, false);
        benchmark::DoNotOptimize(batcher.instances().data());
    }
    state.SetLabel(std::to_string(batcher.batches().size()) + " batches");
    w.reset();
}
BENCHMARK(BM_RenderCollectBatches2000)->Unit(benchmark::kMicrosecond);

// Level 3's lobby as its main camera sees it at 1280x720, no display
// needed: what the opaque pass hands to GL (batches, instances, triangles
// after the coarser versions are picked) and the CPU time of sorting it
// (culling, coarsening, batching, nearest first).
void BM_RenderCollectLevel3Lobby(benchmark::State& state) {
    eng::Debug::setEcho(false);
    auto& w = eng::World::get();
    w.reset();
    bench::freshDataFolder("marksman-bench-collect");
    eng::Screen::setSize(1280, 720);
    eng::Random::seed(0);
    eng::SceneManager::loadSceneNow("boot");
    w.step(1.0f / 60);
    eng::SceneManager::loadSceneNow("level_3");
    for (int i = 0; i < 30; ++i) w.step(1.0f / 60);
    eng::Camera* cam = eng::Camera::main();
    if (!cam) {
        state.SkipWithError("level 3 has no main camera");
        for (auto _ : state) {
        }
        return;
    }
    eng::MeshBatcher batcher;
    for (auto _ : state) {
        batcher.collect(*cam, false);
        benchmark::DoNotOptimize(batcher.instances().data());
    }
    size_t triangles = 0;
    for (const eng::MeshBatch& b : batcher.batches()) triangles += b.mesh->triangleCount() * b.count;
    state.counters["batches"] = double(batcher.batches().size());
    state.counters["instances"] = double(batcher.instances().size());
    state.counters["triangles"] = double(triangles);
    w.reset();
}
BENCHMARK(BM_RenderCollectLevel3Lobby)->Unit(benchmark::kMicrosecond);

}  // namespace
