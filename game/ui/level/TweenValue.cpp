/*
 * Registers the number tween's two end points as component fields.
 */
#include "game/ui/level/TweenValue.h"

#include "engine/core/Reflection.h"

ENG_COMPONENT(TweenValue) {
    t.base<TweenBase>();
    t.field("startValue", &TweenValue::startValue);
    t.field("endValue", &TweenValue::endValue);
}
