/*
 * Enlarges the object once, shortly after awake, while update takes scaleSpeed off its scale on
 * each call as long as x is above 1.
 */
#include "game/props/KeyScaler.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(KeyScaler) { t.field("scaleSpeed", &KeyScaler::scaleSpeed); }

void KeyScaler::awake() { startSequence(popSequence()); }

eng::Task KeyScaler::popSequence() {
    co_await eng::WaitSeconds(0.02f);
    transform().setLocalScale(transform().localScale() * 1.3f);
}

void KeyScaler::update() {
    eng::Vec3 s = transform().localScale();
    // The step is per update, not per second: from 1.3 at 0.01 it takes about 30 updates.
    if (s.x > 1) transform().setLocalScale(s - eng::Vec3(scaleSpeed));
}
