#pragma once
// The sound-effect service of a level: plays a clip by resource path, flat
// at a volume or positioned on a scene object, once or looping, now or after
// a delay. Clips are loaded once and kept by path.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class SoundControll : public eng::Component {
public:
    static eng::Ref<SoundControll> sound;

    float volume = 1.0f;

    // names: clip path; val: volume of a flat sound; timeWait: delay in scaled
    // seconds; target: the object the sound comes from (none: flat); loop;
    // timeToDestroyLoop: seconds a loop lasts (0: until its object goes).
    void playSound(const std::string& names, float val = 1.0f, float timeWait = 0.0f,
                   eng::GameObject* target = nullptr, bool loop = false, float timeToDestroyLoop = 0.0f);
    std::shared_ptr<eng::AudioClip> getClip(const std::string& name) const;
    // How many clips the map holds (loaded once per path).
    size_t clipCount() const { return _allSound.size(); }

    // Plays through the level's controller when there is one; quiet otherwise.
    static void play(const std::string& names, float val = 1.0f, float timeWait = 0.0f,
                     eng::GameObject* target = nullptr, bool loop = false, float timeToDestroyLoop = 0.0f);

    void awake() override;
    void onDestroy() override;

private:
    std::shared_ptr<eng::AudioClip> clipFor(const std::string& names);
    eng::Task playSequence(eng::Ref<eng::AudioSource> source, std::shared_ptr<eng::AudioClip> clip, float val,
                           float timeWait, bool positioned, bool loop, float timeToDestroyLoop);

    std::map<std::string, std::shared_ptr<eng::AudioClip>> _allSound;
};
