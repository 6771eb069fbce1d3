#pragma once
// A window pane that shatters once when shot or caught in a blast: its
// collider goes, the pane turns (or vanishes), the broken pane shows, and a
// sound and splinters play.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
}

class BrokenGlass : public eng::Component {
public:
    enum class GlassEffectType { one = 0, two = 1, three = 2 };

    eng::Ref<eng::GameObject> glass;
    eng::Ref<eng::GameObject> brokenGlass;
    std::shared_ptr<eng::AudioClip> brokenGlassSound;
    GlassEffectType glassEffectType = GlassEffectType::one;
    bool removeGlass = false;
    float rotateAngle = 180;
    float volume = 1;
    bool isGlassHit = false;

    void HitGlass();
};

ENG_ENUM_NAMES(BrokenGlass::GlassEffectType, "one", "two", "three")
