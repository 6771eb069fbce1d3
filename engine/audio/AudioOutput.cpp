#include "engine/audio/AudioOutput.h"

#include <cstdlib>
#include <cstring>

#include "engine/audio/OpenALOutput.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Debug.h"

namespace eng {

namespace {
std::unique_ptr<AudioOutput>& slot() {
    // Never destroyed: clips freed at exit still hand their buffers back.
    static auto* out = new std::unique_ptr<AudioOutput>();
    return *out;
}

bool wantsSilence() {
    const char* mode = std::getenv("MARKSMAN_AUDIO");
    if (mode && std::strcmp(mode, "silent") == 0) return true;
    // Without a display there is nobody to listen (headless runs, CI).
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(w && *w);
}
}  // namespace

AudioOutput& audioOutput() {
    auto& out = slot();
    if (!out) {
        if (!wantsSilence()) out = OpenALOutput::open();
        if (!out) out = std::make_unique<SilentAudioOutput>();
        Debug::log("Audio: output " + out->name());
    }
    return *out;
}

void useSilentAudioOutput() {
    auto& out = slot();
    if (out && out->name() == "silent") return;
    out = std::make_unique<SilentAudioOutput>();
}

}  // namespace eng
