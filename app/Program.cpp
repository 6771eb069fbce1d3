#include "app/Program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <CLI/CLI.hpp>

#include "app/FreshSceneGate.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Frontend.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/platform/Paths.h"
#include "engine/core/Screen.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"
#include "game/dev/AutoplayBot.h"

const std::string Program::kBootScene = "boot";

int Program::main(int argc, char** argv) {
    ProgramOptions o;
    CLI::App app{"Marksman: a sniper game"};
    app.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time of 1/60 s");
    app.add_option("--scene", o.scene, "Start in this scene instead of the boot scene");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    auto* seed = app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--data-dir", o.dataDir, "Folder for the save file and preferences");
    app.add_option("--log", o.logFile, "Also write the debug log to this file");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame and exit");
    app.add_flag("--autoplay", o.autoplay, "Let the bot play through the real input path");
    app.add_option("--window-width", o.windowWidth, "Window width in pixels (other phone shapes)")->check(CLI::Range(64, 8192));
    app.add_option("--window-height", o.windowHeight, "Window height in pixels")->check(CLI::Range(64, 8192));
    app.add_flag("--bake-navmesh", o.bakeNavMeshes,
                 "Bake the navigation mesh of every scene into content/navmesh and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    o.seedGiven = seed->count() > 0;
    return run(o);
}

int Program::run(const ProgramOptions& o) {
    using namespace eng;
    if (!o.logFile.empty() && !Debug::setFile(o.logFile)) {
        std::fprintf(stderr, "marksman: cannot write the log file %s\n", o.logFile.c_str());
        return 2;
    }
    if (!o.dataDir.empty()) Paths::setPersistentDataPath(o.dataDir);
    // Developer builds report every name the content lacks.
    Content::setStrict(GameSetting::isDeveloperBuild());

    if (o.bakeNavMeshes) return bakeNavMeshes();

    std::unique_ptr<Frontend> window;
    // Headless runs have nobody to listen; sound is still tracked.
    if (o.headless) useSilentAudioOutput();
    // Nothing draws a headless run's UI (a scripted capture has a window).
    Screen::setShown(!o.headless);
    if (!o.headless) {
        const char* x = std::getenv("DISPLAY");
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        if ((!x || !*x) && (!wl || !*wl)) {
            std::fprintf(stderr, "marksman: no display found; set DISPLAY or run with --headless\n");
            return 2;
        }
        window = makeWindowFrontend();
        if (!window) {
            std::fprintf(stderr, "marksman: cannot open a window on this display; try --headless\n");
            return 2;
        }
        // The first frame lays the screen out at the size the window will have.
        Screen::setSize(o.windowWidth, o.windowHeight);
    }

    uint64_t seed = o.seedGiven ? o.seed
                    : o.headless ? 0
                                 : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::seed(seed);
    World& world = World::get();
    if (o.autoplay) {
        // The bot outlives every scene load: it plays from boot to the last level.
        GameObject* bot = createObject("AutoplayBot");
        bot->addComponent<AutoplayBot>();
        dontDestroyOnLoad(bot);
    }
    std::string scene = o.scene.empty() ? kBootScene : o.scene;
    Debug::log("marksman: starting scene " + scene + (o.headless ? " headless" : ""));
    if (!SceneManager::loadSceneNow(scene)) {
        Debug::log("marksman: scene " + scene + " is missing or broken");
        return 1;
    }

    const float fixedFrame = 1.0f / 60.0f;
    // What a frame may count at most, however long it took (as the window's pacing).
    const float kLongestFrame = 0.25f;
    // A scripted capture steps like a headless run, so the picture of frame N
    // is the same on a fast and a slow machine.
    const bool fixedTime = !window || !o.screenshot.empty();
    int64_t frame = 0;
    double gameTime = 0;
    float dt = fixedFrame;
    // The window opens after the first frame: making Mesa's context takes a
    // tenth of a second or so, and the boot scene's wait, begun in that
    // frame, runs on meanwhile instead of after it.
    bool windowOpen = false;
    // A scene built at a frame's end is first drawn after its Start has run
    // (and on a software renderer the first picture of a level is the slowest).
    FreshSceneGate gate;
    for (;;) {
        if (o.frames > 0 && frame >= o.frames) break;
        if (o.seconds > 0 && gameTime >= o.seconds - 1e-9) break;
        if (windowOpen && !window->pumpEvents()) break;
        gate.beginFrame();
        world.step(dt);
        ++frame;
        gameTime += dt;
        if (world.quitRequested()) break;
        const bool last = (o.frames > 0 && frame >= o.frames) || (o.seconds > 0 && gameTime >= o.seconds - 1e-9);
        if (window) {
            float opening = 0;
            if (!windowOpen) {
                const auto began = std::chrono::steady_clock::now();
                FrontendOptions windowOptions;
                windowOptions.width = o.windowWidth;
                windowOptions.height = o.windowHeight;
                if (!window->open(windowOptions)) {
                    std::fprintf(stderr, "marksman: cannot open a window on this display; try --headless\n");
                    SaveFile::flush();
                    return 2;
                }
                windowOpen = true;
                opening = std::chrono::duration<float>(std::chrono::steady_clock::now() - began).count();
            }
            if (gate.mayDraw() || last) window->render();
            // A capture need not wait for the clock. The next frame's time
            // counts the window's making too (as a long frame would).
            dt = fixedTime ? fixedFrame : std::min(window->pace() + opening, kLongestFrame);
        }
    }
    // The last save reaches the disk before the program ends.
    SaveFile::flush();
    SaveFile::startCompleted();
    if (window && !o.screenshot.empty()) {
        if (!windowOpen || !window->screenshot(o.screenshot)) {
            std::fprintf(stderr, "marksman: cannot write the screenshot %s\n", o.screenshot.c_str());
            return 1;
        }
    }
    Debug::log("marksman: stopped after " + std::to_string(frame) + " frames");
    return 0;
}

int Program::bakeNavMeshes() {
    using namespace eng;
    namespace fs = std::filesystem;
    useSilentAudioOutput();
    const fs::path scenes = fs::path(Resources::contentDir()) / "scenes";
    const fs::path out = NavMeshCache::shippedFolder();
    const std::string suffix = ".scene.json";
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(scenes, ec)) {
        std::string file = e.path().filename().string();
        if (file.size() > suffix.size() && file.ends_with(suffix)) names.insert(file.substr(0, file.size() - suffix.size()));
    }
    // Scenes load as on a first start, whatever save the user has.
    const fs::path data = fs::temp_directory_path() / "marksman-bake-navmesh";
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    Paths::setPersistentDataPath(data.string());
    // Stale tiles go: the folder holds exactly what the scenes bake now.
    fs::remove_all(out, ec);
    fs::create_directories(out, ec);
    NavMeshCache::setWriteFolder(out.string());
    int failed = 0;
    for (const std::string& name : names) {
        World::get().reset();
        NavMeshCache::clear();
        if (!SceneManager::loadSceneNow(name)) {
            std::fprintf(stderr, "marksman: scene %s did not load\n", name.c_str());
            ++failed;
        }
    }
    World::get().reset();
    NavMeshCache::setWriteFolder("");
    fs::remove_all(data, ec);
    int tiles = 0;
    for (const auto& e : fs::directory_iterator(out, ec)) tiles += e.is_regular_file() ? 1 : 0;
    std::printf("marksman: %d navigation tiles from %zu scenes in %s\n", tiles, names.size(), out.string().c_str());
    return failed ? 1 : 0;
}
