#pragma once
// Moves the whole colour (alpha included) of the UI element or renderer on
// its own object from startValue to endValue.
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/level/TweenLerp.h"

namespace eng {
class Graphic;
class Renderer;
}  // namespace eng

class TweenColor : public TweenLerp<eng::Color> {
public:
    TweenColor() {
        startValue = value = eng::Color(1, 1, 1, 1);
        endValue = eng::Color(1, 1, 1, 1);
    }
    // Every UI graphic of the object (image, raw image, text); the renderer
    // only when there is none.
    std::vector<eng::Ref<eng::Graphic>> graphics;
    eng::Ref<eng::Renderer> renderColor;

    void awake() override;

protected:
    void applyValue() override;
};
