/*
 * Each source runs one main voice and a list of one-shots, and keeps their time itself, so a voice
 * without an output handle still ends on schedule. play and playOneShot fill a voice and hand it
 * to startVoice; advanceAll then moves the time of the registered sources, and sync passes gain,
 * pitch and position to the output. Enabling a source registers it; disabling it ends its voices
 * and removes it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RecycledBlocks.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENG_ENUM_NAMES(eng::AudioRolloffMode, "Logarithmic", "Linear")

namespace eng {

namespace {
std::vector<AudioSource*>& registry() {
    // Never destroyed: objects may outlive static destruction order at exit.
    static auto* list = new std::vector<AudioSource*>();
    return *list;
}
}  // namespace

AudioSource::~AudioSource() {
    stopAll();
    if (listed_) {
        auto& r = registry();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
}

const std::vector<AudioSource*>& AudioSource::all() { return registry(); }

void* AudioSource::operator new(std::size_t size) { return RecycledBlocks::take(size); }
void AudioSource::operator delete(void* p, std::size_t size) noexcept { RecycledBlocks::give(p, size); }

float AudioSource::attenuation(float d) const {
    // The floor keeps lo above zero for the division below, and hi is never less than lo.
    float lo = std::max(minDistance, 1e-4f), hi = std::max(maxDistance, lo);
    if (d <= lo) return 1;
    // With distances 1 and 5, a source 3 away gets (5 - 3) / (5 - 1) = 0.5. When hi equals lo, the
    // first branch returns 0 before the division by zero.
    if (rolloffMode == AudioRolloffMode::Linear) return d >= hi ? 0.0f : (hi - d) / (hi - lo);
    // With minDistance 1, a source 4 away gets 0.25. Past maxDistance the gain stops falling but
    // does not reach 0: with 500 it stays at 0.002.
    return lo / std::min(d, hi);
}

float AudioSource::effectiveGain() const {
    if (mute) return 0;
    float g = std::max(volume, 0.0f) * AudioListener::volume();
    float blend = math::clamp01(spatialBlend);
    if (blend > 0) {
        AudioListener* l = AudioListener::main();
        // With no listener the distance counts as 0, so the source plays without roll-off.
        float d = l ? glm::length(transform().position() - l->transform().position()) : 0.0f;
        // Blend moves the factor from 1 towards the attenuation: 0.25 at blend 0.5 gives 1 - 0.75
        // * 0.5 = 0.625.
        g *= 1 + (attenuation(d) - 1) * blend;
    }
    return g;
}

void AudioSource::sync(Voice& v) {
    if (!v.handle) return;
    VoiceParams p;
    p.gain = effectiveGain() * v.gainScale;
    // The output gets at least 0.01, whereas advance lets pitch fall to 0, which holds the voice's
    // time still.
    p.pitch = std::max(pitch, 0.01f);
    p.loop = v.loop;
    // Scaling the listener-relative position by the blend draws a partly flat sound towards the
    // listener.
    if (AudioListener* l = AudioListener::main(); l && spatialBlend > 0)
        p.position = l->transform().inverseTransformPoint(transform().position()) * math::clamp01(spatialBlend);
    audioOutput().update(v.handle, p);
}

void AudioSource::startVoice(Voice& v) {
    v.playing = true;
    v.paused = false;
    VoiceParams p;
    p.gain = effectiveGain() * v.gainScale;
    p.pitch = std::max(pitch, 0.01f);
    p.loop = v.loop;
    v.handle = audioOutput().start(*v.clip, p, v.time);
    // The parameters given to start carry no position, so sync sends it at once instead of waiting
    // for the next advance.
    sync(v);
    AudioSystem::noteStarted(v.clip->name());
}

// Clip and time are left as they are; callers that need a rewind reset the time themselves.
void AudioSource::endVoice(Voice& v) {
    if (v.handle) audioOutput().stop(v.handle);
    v.handle = 0;
    v.playing = v.paused = false;
}

void AudioSource::stopAll() {
    endVoice(main_);
    for (Voice& v : oneShots_) endVoice(v);
    oneShots_.clear();
}

void AudioSource::play() {
    // Set even when there is no clip, so an early call to play also cancels playOnAwake.
    played_ = true;
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Debug::log("AudioSource on '" + name() + "': cannot play while disabled");
        return;
    }
    endVoice(main_);
    // The voice shares ownership of its clip and copies loop, so changing either field later takes
    // effect at the next play.
    main_.clip = clip;
    main_.time = 0;
    main_.loop = loop;
    main_.gainScale = 1;
    startVoice(main_);
}

void AudioSource::stop() {
    endVoice(main_);
    main_.time = 0;
}

void AudioSource::pause() {
    if (!main_.playing || main_.paused) return;
    main_.paused = true;
    if (main_.handle) audioOutput().setPaused(main_.handle, true);
}

void AudioSource::unPause() {
    if (!main_.playing || !main_.paused) return;
    main_.paused = false;
    if (main_.handle) audioOutput().setPaused(main_.handle, false);
}

bool AudioSource::isPlaying() const { return main_.playing && !main_.paused; }

float AudioSource::time() const { return main_.time; }

void AudioSource::setTime(float seconds) {
    const AudioClip* c = main_.clip ? main_.clip.get() : clip.get();
    float len = c ? c->length() : 0.0f;
    main_.time = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, len);
    if (main_.playing) {
        // Restart the output's voice at the new place.
        bool paused = main_.paused;
        if (main_.handle) audioOutput().stop(main_.handle);
        startVoice(main_);
        // startVoice clears the paused flag, so a paused voice has to be paused again after the
        // seek.
        if (paused) pause();
    }
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        Debug::log("AudioSource on '" + name() + "': cannot play while disabled");
        return;
    }
    Voice v;
    v.clip = oneShot;
    v.gainScale = std::max(volumeScale, 0.0f);
    // Stored before it starts, because startVoice writes the handle and flags into the voice it is
    // given.
    oneShots_.push_back(std::move(v));
    startVoice(oneShots_.back());
}

bool AudioSource::isSounding() const {
    if (isPlaying()) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.playing && !v.paused; });
}

void AudioSource::advance(float dt) {
    float step = dt * std::max(pitch, 0.0f);
    auto run = [&](Voice& v) {
        if (!v.playing || v.paused) return;
        v.time += step;
        float len = v.clip ? v.clip->length() : 0.0f;
        if (v.time < len) {
            sync(v);
            return;
        }
        if (v.loop && len > 0) {
            // The overshoot is kept: in a 1.5 s loop, 1.6 s wraps to 0.1 s. A step longer than the
            // clip wraps correctly too.
            v.time = std::fmod(v.time, len);
            sync(v);
        } else {
            endVoice(v);
            v.time = 0;
        }
    };
    run(main_);
    for (Voice& v : oneShots_) run(v);
    // Finished one-shots are removed after the loop, so the vector does not change while it is
    // being walked.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.playing; }),
                    oneShots_.end());
}

void AudioSource::advanceAll(float realDt) {
    if (AudioListener::pause()) return;
    // A copy: nothing here should change the registry, but be safe (its room is kept).
    static std::vector<AudioSource*> list;
    list.assign(registry().begin(), registry().end());
    for (AudioSource* s : list) s->advance(realDt);
    list.clear();
}

void AudioSource::start() {
    if (playOnAwake && !played_ && clip) play();
}

void AudioSource::onEnable() {
    // The flag keeps a source from being listed, and so advanced, twice.
    if (!listed_) registry().push_back(this);
    listed_ = true;
}

void AudioSource::onDisable() {
    stopAll();
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    listed_ = false;
}

void AudioSource::onDestroy() { onDisable(); }

ENG_COMPONENT(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("mute", &AudioSource::mute);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.field("minDistance", &AudioSource::minDistance);
    t.field("maxDistance", &AudioSource::maxDistance);
    t.field("rolloffMode", &AudioSource::rolloffMode);
    t.method("play", &AudioSource::play);
    t.method("stop", &AudioSource::stop);
}

}  // namespace eng
