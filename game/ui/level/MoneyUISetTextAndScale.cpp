/*
 * Shrinks an enlarged counter by a fixed step per frame, at a speed the scene's settings may
 * replace.
 */
#include "game/ui/level/MoneyUISetTextAndScale.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ui/level/CounterScaleSetting.h"

ENG_COMPONENT(MoneyUISetTextAndScale) { t.field("_speed", &MoneyUISetTextAndScale::_speed); }

void MoneyUISetTextAndScale::start() {
    if (CounterScaleSetting* settings = eng::findObjectOfType<CounterScaleSetting>()) _speed = settings->counterScaleSpeed();
}

void MoneyUISetTextAndScale::update() {
    eng::Transform& t = transform();
    // From 1.05 at 0.01 this takes about five frames.
    if (t.localScale().x > 1) t.setLocalScale(t.localScale() - eng::Vec3(_speed));
}
