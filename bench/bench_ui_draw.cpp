// The CPU side of drawing the UI: the trimmer readying level 3's queued HUD
// (lobby and scope) for GL, cut to what shows, with one-colour and opaque
// parts given their own passes and the pieces grouped into a few draws.
// Headless: the canvases queue as a shown window's do. Counters: draws and
// vertices handed to GL.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchDataFolder.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Draw2DTrimmer.h"
#include "game/ui/level/MainUI.h"

namespace {

void BM_UiTrimLevel3(benchmark::State& state) {
    eng::Debug::setEcho(false);
    auto& world = eng::World::get();
    world.reset();
    bench::freshDataFolder("marksman-bench-ui-draw");
    eng::Screen::setSize(1280, 720);
    eng::Screen::setShown(true);
    eng::Random::seed(0);
    eng::SceneManager::loadSceneNow("boot");
    world.step(1.0f / 60);
    eng::SceneManager::loadSceneNow("level_3");
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60);
    MainUI* hud = MainUI::mainUI.get();
    if (!hud) {
        state.SkipWithError("level 3 has no HUD");
        for (auto _ : state) {
        }
        return;
    }
    if (state.range(0) == 1) {
        // The scope as the rifle shows it: its pictures up, the lobby away.
        hud->gameObject().findChild("Scope")->setActive(true);
        hud->gameObject().findChild("SHOT_window")->setActive(true);
        hud->gameObject().findChild("LOBBY_window")->setActive(false);
    }
    world.step(1.0f / 60);
    const std::vector<eng::DrawBatch2D> batches = eng::Draw2D::batches();
    eng::Draw2DTrimmer trim;
    for (auto _ : state) {
        trim.build(batches, {});
        benchmark::DoNotOptimize(trim.draws().data());
    }
    // Pixels each kind of pass covers (plain colour costs about half a
    // textured pixel under llvmpipe).
    double textured = 0, plain = 0;
    const auto& v = trim.drawVertices();
    for (const auto& d : trim.draws()) {
        double area = 0;
        for (size_t i = d.first; i + 3 <= d.first + d.count; i += 3) {
            const eng::Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
        }
        using P = eng::Draw2DTrimmer::Pass;
        (d.pass == P::Colour || d.pass == P::ColourOpaque ? plain : textured) += area;
    }
    state.counters["plain_px"] = plain;
    state.counters["textured_px"] = textured;
    state.counters["draws"] = double(trim.draws().size());
    state.counters["vertices"] = double(trim.drawVertices().size());
    eng::Screen::setShown(false);
    world.reset();
}
BENCHMARK(BM_UiTrimLevel3)->ArgName("scope")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
