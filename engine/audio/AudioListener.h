#pragma once
// The ears of the scene, on the main camera: 3D sources are heard from its
// pose. The global volume (0..1) and pause apply to every source.
#include "engine/core/Component.h"

namespace eng {

class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;

    // The first enabled listener, or nullptr.
    static AudioListener* main();
    static float volume();
    static void setVolume(float v);  // clamped to 0..1
    static bool pause();
    static void setPause(bool paused);
    static void resetGlobals();
};

}  // namespace eng
