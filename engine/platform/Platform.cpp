/*
 * Records what the game asks of the platform in one static State, logs much of it, and passes it
 * on to a hook or the opener where one is set or enabled. The recorded lists and counters can be
 * read back, so behaviour can be checked without a window.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/UrlLauncher.h"

namespace eng {
namespace {
struct State {
    bool debug = MARKSMAN_DEBUG_BUILD != 0;
    std::vector<std::string> toasts;
    int vibrations = 0;
    std::vector<std::string> urls;
    // Off at the start: addresses are recorded but not opened until setOpenUrlEnabled(true).
    bool openEnabled = false;
    Platform::Hooks hooks;
};
State& st() {
    static State s;
    return s;
}
}  // namespace

bool Platform::isDebugBuild() { return st().debug; }
void Platform::setDebugBuild(bool d) { st().debug = d; }

void Platform::showToast(const std::string& text) {
    st().toasts.push_back(text);
    Debug::log("toast: " + text);
    if (st().hooks.toast) st().hooks.toast(text);
}
const std::vector<std::string>& Platform::toasts() { return st().toasts; }

void Platform::vibrate() {
    ++st().vibrations;
    if (st().hooks.vibrate) st().hooks.vibrate();
}
int Platform::vibrationCount() { return st().vibrations; }

bool Platform::openUrl(const std::string& url) {
    bool ok = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
    // The cast keeps UTF-8 bytes such as 0xC3, negative as a signed char, from counting as control
    // characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20) ok = false;
    if (!ok) {
        Debug::logError("refusing to open '" + url + "'");
        return false;
    }
    st().urls.push_back(url);
    Debug::log("open url: " + url);
    if (st().openEnabled) UrlLauncher::open(url);
    return true;
}
const std::vector<std::string>& Platform::openedUrls() { return st().urls; }
void Platform::setOpenUrlEnabled(bool e) { st().openEnabled = e; }

void Platform::quit() {
    Debug::log("quit requested");
    World::get().requestQuit();
}

Platform::Hooks& Platform::hooks() { return st().hooks; }
void Platform::reset() {
    // The debug flag outlives a reset; the hooks do not and must be plugged in again.
    bool debug = st().debug;
    st() = State{};
    st().debug = debug;
}

}  // namespace eng
