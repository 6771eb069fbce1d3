#pragma once
// Makes the fader's animation visible: the image's opacity follows the
// animator's fade states, rising through "Fade_in" and falling through
// "Fade_out".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Graphic;
}  // namespace eng

class FadeCurtain : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Graphic> image;

    void awake() override;
    void lateUpdate() override;
};
