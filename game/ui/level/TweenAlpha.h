#pragma once
// Fades the UI element or renderer on its own object by driving its opacity
// with the tween's value; colours stay as they are.
#include "engine/core/Ref.h"
#include "game/ui/level/TweenValue.h"

namespace eng {
class CanvasGroup;
class Image;
class RawImage;
class Renderer;
class Text;
}  // namespace eng

class TweenAlpha : public TweenValue {
public:
    eng::Ref<eng::Image> imageAlpha;
    eng::Ref<eng::RawImage> rawImageAlpha;
    eng::Ref<eng::CanvasGroup> canvasAlpha;
    eng::Ref<eng::Text> textAlpha;
    eng::Ref<eng::Renderer> renderAlpha;

    void awake() override;
    void Completed() override;

protected:
    void applyValue() override;
};
