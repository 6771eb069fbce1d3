#include "app/Program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Frontend.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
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
    Content::setStrict(GameSetting::DevMenuEnable && Platform::isDebugBuild());

    std::unique_ptr<Frontend> window;
    // Headless runs have nobody to listen; sound is still tracked.
    if (o.headless) useSilentAudioOutput();
    if (!o.headless) {
        const char* x = std::getenv("DISPLAY");
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        if ((!x || !*x) && (!wl || !*wl)) {
            std::fprintf(stderr, "marksman: no display found; set DISPLAY or run with --headless\n");
            return 2;
        }
        window = makeWindowFrontend();
        FrontendOptions windowOptions;
        windowOptions.width = o.windowWidth;
        windowOptions.height = o.windowHeight;
        if (!window || !window->open(windowOptions)) {
            std::fprintf(stderr, "marksman: cannot open a window on this display; try --headless\n");
            return 2;
        }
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
    // A scripted capture steps like a headless run, so the picture of frame N
    // is the same on a fast and a slow machine.
    const bool fixedTime = !window || !o.screenshot.empty();
    int64_t frame = 0;
    double gameTime = 0;
    float dt = fixedFrame;
    for (;;) {
        if (o.frames > 0 && frame >= o.frames) break;
        if (o.seconds > 0 && gameTime >= o.seconds - 1e-9) break;
        if (window && !window->pumpEvents()) break;
        world.step(dt);
        ++frame;
        gameTime += dt;
        if (world.quitRequested()) break;
        if (window) {
            window->render();
            // A capture need not wait for the clock.
            dt = fixedTime ? fixedFrame : window->pace();
        }
    }
    // The last save reaches the disk before the program ends.
    SaveFile::flush();
    SaveFile::startCompleted();
    if (window && !o.screenshot.empty()) {
        if (!window->screenshot(o.screenshot)) {
            std::fprintf(stderr, "marksman: cannot write the screenshot %s\n", o.screenshot.c_str());
            return 1;
        }
    }
    Debug::log("marksman: stopped after " + std::to_string(frame) + " frames");
    return 0;
}
