#include "game/ui/level/TweenValue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Reflection.h"

ENG_COMPONENT(TweenValue) {
    t.base<TweenBase>();
    t.field("startValue", &TweenValue::startValue);
    t.field("endValue", &TweenValue::endValue);
}

void TweenValue::Begin() {
    if (isPlaying) {
        timer = 0;
        value = endValue;
        if (myTweenType == playStyles::SingleAndSwitch) {
            // Restart backwards from where the run stood.
            percentComplete = std::fabs(percentComplete - 1);
            timer = totalTime * percentComplete;
            SwitchTargets();
        }
    }
    isPlaying = true;
}

void TweenValue::Begin(float start, float end) {
    startValue = start;
    endValue = end;
    isPlaying = true;
}

void TweenValue::SwitchTargets() { std::swap(startValue, endValue); }

void TweenValue::Completed() {
    TweenBase::Completed();
    value = endValue;
    applyValue();
}

void TweenValue::update() {
    TweenBase::update();
    if (!isPlaying || !delayOver) return;
    const float progress = duration > 0 ? (timer - delay) / duration : 1.0f;
    const float k = std::clamp(myCurve.evaluate(progress), 0.0f, 1.0f);
    value = startValue + (endValue - startValue) * k;
    applyValue();
}
