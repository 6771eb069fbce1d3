/*
 * Plays voices through OpenAL: open() makes a device and context current, and start() creates a
 * source whose OpenAL name is the voice handle that update(), setPaused() and stop() take. A
 * clip's samples are uploaded on its first start, and clip.outputBuffer then shares that buffer
 * with later voices until releaseClip().
 */
#include "engine/audio/OpenALOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace eng {

std::unique_ptr<OpenALOutput> OpenALOutput::open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Debug::log("Audio: no OpenAL device; sounds are tracked silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Debug::log("Audio: OpenAL context failed; sounds are tracked silently");
        return nullptr;
    }
    // Roll-off is computed by the sources themselves, the same for every output.
    alDistanceModel(AL_NONE);
    std::unique_ptr<OpenALOutput> out(new OpenALOutput());
    out->device_ = device;
    out->context_ = context;
    return out;
}

OpenALOutput::~OpenALOutput() {
    // OpenAL will not destroy a current context, and a device closes only once its contexts are
    // gone, hence this order.
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenALOutput::start(AudioClip& clip, const VoiceParams& p, float offsetSeconds) {
    // Clears an older error, which the check below would otherwise pick up and take for a failed
    // upload.
    alGetError();
    if (!clip.outputBuffer) {
        if (clip.data().empty()) return 0;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.data().data(),
                     ALsizei(clip.data().size() * sizeof(int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        clip.outputBuffer = buffer;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || !source) return 0;  // out of voices: tracked, not heard
    alSourcei(source, AL_BUFFER, ALint(clip.outputBuffer));
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    update(source, p);
    alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(source);
    return source;
}

void OpenALOutput::update(unsigned voice, const VoiceParams& p) {
    alSourcef(voice, AL_GAIN, p.gain);
    alSourcef(voice, AL_PITCH, p.pitch);
    alSourcei(voice, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // OpenAL looks down -Z; our forward is +Z.
    alSource3f(voice, AL_POSITION, p.position.x, p.position.y, -p.position.z);
}

// Playing resumes a paused source where it stood but restarts one that is already playing from the
// beginning.
void OpenALOutput::setPaused(unsigned voice, bool paused) {
    if (paused) alSourcePause(voice);
    else alSourcePlay(voice);
}

void OpenALOutput::stop(unsigned voice) {
    ALuint s = voice;
    alSourceStop(s);
    alDeleteSources(1, &s);
}

// OpenAL refuses to delete a buffer a source still uses, so the clip's voices must be stopped
// first. The zero makes the next start upload again.
void OpenALOutput::releaseClip(AudioClip& clip) {
    ALuint b = clip.outputBuffer;
    alDeleteBuffers(1, &b);
    clip.outputBuffer = 0;
}

}  // namespace eng
