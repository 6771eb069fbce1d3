#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
std::vector<std::string>& started() {
    static auto* list = new std::vector<std::string>();
    return *list;
}
}  // namespace

// Real time: sounds keep their pitch through slow motion and pauses of the game clock.
void AudioSystem::update(float) { AudioSource::advanceAll(Time::unscaledDeltaTime()); }

void AudioSystem::reset() {
    started().clear();
    AudioListener::resetGlobals();
}

const std::vector<std::string>& AudioSystem::startedClips() { return started(); }
void AudioSystem::noteStarted(const std::string& clipName) { started().push_back(clipName); }
std::string AudioSystem::outputName() { return audioOutput().name(); }

ENG_REGISTER_SYSTEM(AudioSystem);

}  // namespace eng
