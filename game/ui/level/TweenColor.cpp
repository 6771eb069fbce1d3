/*
 * Gathers the colour targets on creation and writes the tween's current value into them each time
 * TweenLerp calls applyValue.
 */
#include "game/ui/level/TweenColor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

ENG_COMPONENT(TweenColor) {
    t.base<TweenBase>();
    t.field("startValue", &TweenColor::startValue);
    t.field("endValue", &TweenColor::endValue);
}

void TweenColor::awake() {
    TweenBase::awake();
    graphics.clear();
    // Several graphics on one object all take the same colour; applyValue skips a reference that
    // no longer resolves.
    for (eng::Graphic* g : gameObject().getComponents<eng::Graphic>()) graphics.emplace_back(g);
    if (graphics.empty()) renderColor = getComponent<eng::Renderer>();
}

void TweenColor::applyValue() {
    for (const eng::Ref<eng::Graphic>& g : graphics)
        if (eng::Graphic* graphic = g.get()) graphic->color = value;
    if (eng::Renderer* r = renderColor.get()) r->material().color = value;
}
