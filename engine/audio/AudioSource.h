#pragma once
// Plays a clip from its object: flat (spatialBlend 0) or from its position
// with distance roll-off (1), or between. Time runs in real seconds scaled
// by pitch, whatever the output, so sounds start and end on the same frames
// with or without a device.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/audio/AudioClip.h"

namespace eng {

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    ~AudioSource() override;
    // A shot's sound is a source made and dropped again: its memory is reused.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    // Seconds into the clip; setting seeks (clamped to the clip).
    float time() const;
    void setTime(float seconds);
    // Plays the clip once over what this source plays, at volume × the given scale.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // Whether anything of this source (its clip or a one-shot) is sounding.
    bool isSounding() const;

    // Gain after roll-off, blend, mute and the global volume.
    float effectiveGain() const;
    // Roll-off factor at a distance (1 inside minDistance).
    float attenuation(float distance) const;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Advances every source by real seconds (the audio system calls this).
    static void advanceAll(float realDt);
    static const std::vector<AudioSource*>& all();

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float time = 0;
        float gainScale = 1;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        unsigned handle = 0;  // the output's voice
    };
    void startVoice(Voice& v);
    void endVoice(Voice& v);
    void advance(float dt);
    void sync(Voice& v);
    void stopAll();

    Voice main_;
    std::vector<Voice> oneShots_;
    bool listed_ = false;
    bool played_ = false;  // play() ran: playOnAwake does not start it again
};

}  // namespace eng
