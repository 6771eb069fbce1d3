/*
 * Holds the enabled listeners in the order they were enabled, with the global volume and pause
 * beside them. When the front listener is disabled, the next one becomes main.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace eng {

namespace {
struct Globals {
    std::vector<AudioListener*> listeners;
    float volume = 1;
    bool paused = false;
};
Globals& g() {
    // Never destroyed: listeners may outlive static destruction order at exit.
    static auto* s = new Globals();
    return *s;
}
}  // namespace

void AudioListener::onEnable() { g().listeners.push_back(this); }
void AudioListener::onDisable() {
    auto& l = g().listeners;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

AudioListener* AudioListener::main() { return g().listeners.empty() ? nullptr : g().listeners.front(); }
float AudioListener::volume() { return g().volume; }
// NaN is turned into silence first, because comparisons with it are false and a clamp could let it
// through.
void AudioListener::setVolume(float v) { g().volume = std::isnan(v) ? 0.0f : math::clamp01(v); }
bool AudioListener::pause() { return g().paused; }
void AudioListener::setPause(bool paused) { g().paused = paused; }
// The listener list is left alone, since onEnable and onDisable maintain it.
void AudioListener::resetGlobals() {
    g().volume = 1;
    g().paused = false;
}

ENG_COMPONENT(AudioListener) {}

}  // namespace eng
