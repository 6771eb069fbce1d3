// The marksman page: the data folder comes back from IndexedDB, then the boot
// scene starts and the browser calls one frame at a time.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "app/FreshSceneGate.h"
#include "app/Program.h"
#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Frontend.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"

namespace {

std::unique_ptr<eng::Frontend> window;
float frameTime = 1.0f / 60.0f;
long long frames = 0;
std::unique_ptr<FreshSceneGate> gate;

// Where the page's frames go (milliseconds, smoothed): the game's step, the
// drawing calls, and the whole time from one frame to the next.
struct FrameCosts {
    double step = 0, draw = 0, interval = 0, last = 0;
    void add(double& into, double ms) { into = into == 0 ? ms : into + (ms - into) * 0.1; }
} costs;

void frame() {
    eng::World& world = eng::World::get();
    if (!window->pumpEvents()) return;
    gate->beginFrame();
    const double start = emscripten_get_now();
    if (costs.last > 0) costs.add(costs.interval, start - costs.last);
    costs.last = start;
    world.step(frameTime);
    const double stepped = emscripten_get_now();
    costs.add(costs.step, stepped - start);
    ++frames;
    if (frames == 1) EM_ASM({ if (Module.marksmanFirstFrame) Module.marksmanFirstFrame(); });
    if (world.quitRequested()) {
        // A page cannot close itself: the game stops and the last save is kept.
        SaveFile::flush();
        SaveFile::startCompleted();
        eng::Debug::log("marksman: stopped after " + std::to_string(frames) + " frames");
        emscripten_cancel_main_loop();
        return;
    }
    if (gate->mayDraw()) {
        window->render();
        costs.add(costs.draw, emscripten_get_now() - stepped);
    }
    frameTime = window->pace();
}

}  // namespace

// The smoothed frame costs, for the page's benchmark and test.
extern "C" EMSCRIPTEN_KEEPALIVE const char* marksman_frame_costs() {
    static char buf[128];
    std::snprintf(buf, sizeof buf, "{\"step\":%.2f,\"draw\":%.2f,\"interval\":%.2f,\"frames\":%lld}", costs.step,
                  costs.draw, costs.interval, frames);
    return buf;
}

// Called by the page once the data folder is loaded from IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void marksman_start() {
    using namespace eng;
    Paths::setPersistentDataPath("/data");
    Content::setStrict(GameSetting::isDeveloperBuild());
    window = makeWindowFrontend();
    if (!window || !window->open(FrontendOptions{})) {
        Debug::logError("marksman: no window in this page");
        EM_ASM({ if (Module.marksmanFailed) Module.marksmanFailed("no WebGL2"); });
        return;
    }
    Random::seed(uint64_t(emscripten_get_now() * 1000.0));
    gate = std::make_unique<FreshSceneGate>();
    Debug::log("marksman: starting scene " + Program::kBootScene);
    if (!SceneManager::loadSceneNow(Program::kBootScene)) {
        Debug::log("marksman: scene " + Program::kBootScene + " is missing or broken");
        return;
    }
    window->pace();
    // The browser's frame callback: the page yields after every frame.
    emscripten_set_main_loop(frame, 0, false);
}

// /data holds the save and the preferences, stored in IndexedDB. Stores run
// one at a time; a change made while one runs is stored right after it.
EM_JS(void, marksman_mount_data, (), {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    var busy = false;
    var again = false;
    Module.marksmanPersist = function() {
        if (busy) {
            again = true;
            return;
        }
        busy = true;
        FS.syncfs(false, function(err) {
            if (err) console.error("marksman: cannot store the data folder: " + err);
            busy = false;
            Module.marksmanStored = (Module.marksmanStored || 0) + 1;
            if (again) {
                again = false;
                Module.marksmanPersist();
            }
        });
    };
    Module.marksmanIdle = function() { return !busy && !again; };
    // What IndexedDB holds for a file of the folder (base64, or null), read
    // through the folder's own connection to the database: the page's test
    // reads the save this way.
    Module.marksmanStoredFile = function(path) {
        return new Promise(function(done, fail) {
            IDBFS.getDB('/data', function(err, db) {
                if (err) return fail(String(err));
                var store = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME);
                var get = store.get(path);
                get.onerror = function() { fail('cannot read ' + path); };
                get.onsuccess = function() {
                    try {
                        var c = get.result && get.result.contents;
                        if (!c) return done(null);
                        // The store keeps signed bytes (Int8Array): take them as 0..255.
                        var s = "";
                        for (var i = 0; i < c.length; ++i) s += String.fromCharCode(c[i] & 255);
                        done(btoa(s));
                    } catch (e) {
                        fail(String(e));
                    }
                };
            });
        });
    };
    FS.syncfs(true, function(err) {
        if (err) console.error("marksman: cannot load the data folder: " + err);
        Module.ccall('marksman_start', null, [], []);
    });
});

int main() {
    marksman_mount_data();
    return 0;
}
