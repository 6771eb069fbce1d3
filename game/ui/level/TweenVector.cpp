/*
 * Registers the vector tween's two end points as component fields.
 */
#include "game/ui/level/TweenVector.h"

#include "engine/core/Reflection.h"

ENG_COMPONENT(TweenVector) {
    t.base<TweenBase>();
    t.field("startValue", &TweenVector::startValue);
    t.field("endValue", &TweenVector::endValue);
}
