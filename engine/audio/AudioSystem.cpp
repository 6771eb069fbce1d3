#include "engine/audio/AudioSystem.h"

#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// Each clip name is kept once; the record lists those kept names, so a
// started sound copies no string.
struct Record {
    std::set<std::string> names;
    std::vector<const std::string*> started;
};
Record& record() {
    static auto* r = new Record();
    return *r;
}
}  // namespace

// Real time: sounds keep their pitch through slow motion and pauses of the game clock.
void AudioSystem::update(float) { AudioSource::advanceAll(Time::unscaledDeltaTime()); }

void AudioSystem::reset() {
    record().started.clear();
    AudioListener::resetGlobals();
}

std::vector<std::string> AudioSystem::startedClips() {
    std::vector<std::string> out;
    out.reserve(record().started.size());
    for (const std::string* name : record().started) out.push_back(*name);
    return out;
}

void AudioSystem::noteStarted(const std::string& clipName) {
    Record& r = record();
    auto it = r.names.find(clipName);
    if (it == r.names.end()) it = r.names.insert(clipName).first;
    // Room for a long session's sounds up front; it is kept across resets.
    if (r.started.capacity() == 0) r.started.reserve(8192);
    r.started.push_back(&*it);
}
std::string AudioSystem::outputName() { return audioOutput().name(); }

ENG_REGISTER_SYSTEM(AudioSystem);

}  // namespace eng
