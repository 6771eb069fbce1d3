#pragma once
// Decoded sound: 16-bit samples, interleaved by channel. Loaded by resource
// path ("sound/Explosions/Explosion" -> content/sound/Explosions/Explosion.wav
// or .ogg) through Resources::load<AudioClip>; WAV holds PCM 8 or 16 bit,
// mono or stereo; OGG is Vorbis.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // nullptr and a log line when missing or unreadable.
    static std::shared_ptr<AudioClip> load(const std::string& path);
    // nullptr with the reason in *error.
    static std::shared_ptr<AudioClip> fromWav(const std::string& bytes, const std::string& name, std::string* error);
    static std::shared_ptr<AudioClip> fromOgg(const std::string& bytes, const std::string& name, std::string* error);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one sample per channel).
    size_t samples() const { return channels_ ? samples_.size() / size_t(channels_) : 0; }
    float length() const { return frequency_ ? float(samples()) / float(frequency_) : 0.0f; }
    const std::vector<int16_t>& data() const { return samples_; }

    // The output's buffer for this clip (0: none yet); kept by the output.
    unsigned outputBuffer = 0;

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<int16_t> samples_;
};

}  // namespace eng
