#pragma once
// Named easing functions: progress in 0..1 to eased progress (0 at 0, 1 at 1;
// the Back and Elastic families overshoot in between).
#include <string>

#include "engine/core/EnumNames.h"

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// t outside 0..1 is clamped.
float evaluateEase(Ease ease, float t);
// false (and `out` untouched) for an unknown name.
bool easeFromName(const std::string& name, Ease& out);
const char* easeName(Ease ease);

}  // namespace eng

ENG_ENUM_NAMES(eng::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
               "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint",
               "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack",
               "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce")
