#pragma once
// OpenAL Soft: one AL source per voice, one buffer per clip. Gains come
// already attenuated; positions are relative to the listener for panning.
#include <memory>

#include "engine/audio/AudioOutput.h"

namespace eng {

class OpenALOutput : public AudioOutput {
public:
    ~OpenALOutput() override;
    // nullptr (with a log line) when no device opens.
    static std::unique_ptr<OpenALOutput> open();

    std::string name() const override { return "OpenAL"; }
    unsigned start(AudioClip& clip, const VoiceParams& p, float offsetSeconds) override;
    void update(unsigned voice, const VoiceParams& p) override;
    void setPaused(unsigned voice, bool paused) override;
    void stop(unsigned voice) override;
    void releaseClip(AudioClip& clip) override;

private:
    OpenALOutput() = default;
    void* device_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace eng
