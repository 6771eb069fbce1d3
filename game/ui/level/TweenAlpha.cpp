/*
 * Finds the components that have an opacity on creation, then writes the tween's value into them
 * whenever TweenLerp calls applyValue, during the run and on completion.
 */
#include "game/ui/level/TweenAlpha.h"

#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

ENG_COMPONENT(TweenAlpha) { t.base<TweenValue>(); }

void TweenAlpha::awake() {
    TweenValue::awake();
    imageAlpha = getComponent<eng::Image>();
    rawImageAlpha = getComponent<eng::RawImage>();
    canvasAlpha = getComponent<eng::CanvasGroup>();
    textAlpha = getComponent<eng::Text>();
    // The renderer is a fallback, looked up only without an image, canvas group or text.
    if (!imageAlpha && !canvasAlpha && !textAlpha) renderAlpha = getComponent<eng::Renderer>();
}

void TweenAlpha::Completed() { TweenValue::Completed(); }

void TweenAlpha::applyValue() {
    // With a canvas group the images keep their own alpha and the group alone carries the fade; a
    // text is written either way.
    if (eng::CanvasGroup* group = canvasAlpha.get()) {
        group->alpha = value;
    } else {
        if (eng::Image* img = imageAlpha.get()) img->color.a = value;
        if (eng::RawImage* raw = rawImageAlpha.get()) raw->color.a = value;
    }
    if (eng::Text* txt = textAlpha.get()) txt->color.a = value;
    if (eng::Renderer* r = renderAlpha.get()) r->material().color.a = value;
}
