#pragma once
// An output that hears nothing: headless runs, tests, machines without a device.
#include "engine/audio/AudioOutput.h"

namespace eng {

class SilentAudioOutput : public AudioOutput {
public:
    std::string name() const override { return "silent"; }
    unsigned start(AudioClip&, const VoiceParams&, float) override { return ++next_ ? next_ : ++next_; }
    void update(unsigned, const VoiceParams&) override {}
    void setPaused(unsigned, bool) override {}
    void stop(unsigned) override {}
    void releaseClip(AudioClip&) override {}

private:
    unsigned next_ = 0;
};

}  // namespace eng
