#pragma once
// Steps every audio source once a frame in real time and keeps a record of
// the clips started since the last reset, which tests and tools read.
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace eng {

class AudioSystem : public System {
public:
    int order() const override { return 300; }
    void update(float dt) override;
    void reset() override;

    // Clip names in the order they started.
    static std::vector<std::string> startedClips();
    static void noteStarted(const std::string& clipName);
    // The name of the output in use ("OpenAL" or "silent").
    static std::string outputName();
};

}  // namespace eng
