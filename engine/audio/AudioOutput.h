#pragma once
// Where voices are heard. The audio system keeps the time of every voice
// itself; an output only starts, updates and stops them.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class AudioClip;

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    Vec3 position{0};  // relative to the listener; zero for flat sounds
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual std::string name() const = 0;
    // 0 when the voice could not be made.
    virtual unsigned start(AudioClip& clip, const VoiceParams& p, float offsetSeconds) = 0;
    virtual void update(unsigned voice, const VoiceParams& p) = 0;
    virtual void setPaused(unsigned voice, bool paused) = 0;
    virtual void stop(unsigned voice) = 0;
    virtual void releaseClip(AudioClip& clip) = 0;
};

// The output in use: OpenAL when a device opens, else silent. MARKSMAN_AUDIO
// = "silent" (or no display) chooses silent.
AudioOutput& audioOutput();
// Tests and headless runs pick silent explicitly.
void useSilentAudioOutput();

}  // namespace eng
